/*
 * Checks that handles notice the death of their target and that destruction happens at the right
 * moment. Tests build objects and recording components in a World, keep handles to them, destroy
 * something and then look at the handles and at the text log of callbacks. DestroyImmediate takes
 * effect during the call, while Destroy only marks its target and leaves the removal to the
 * destruction phase of a later Tick, so the deferred tests must run frames before they expect a
 * dead handle. Taking the log before a Tick drops the setup events, so that the comparison covers
 * the frame alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneTestSupport.h"
#include "platform/scene/Ref.h"

namespace {

using Engine::ObjectHandle;
using Engine::Ref;
using Engine::SceneObject;
using SceneTest::Callback;
using SceneTest::Recorder;
using SceneTest::World;

TEST(Handles, NullHandlesAreNeverAlive) {
    EXPECT_FALSE(ObjectHandle().IsAlive());
    EXPECT_FALSE(ObjectHandle(nullptr));
    EXPECT_EQ(Ref<Recorder>().Get(), nullptr);
    EXPECT_TRUE(ObjectHandle().IsNull());
}

TEST(Handles, EveryKindOfHandleDiesWithItsObject) {
    World w;
    SceneObject& parent = w.Make("P");
    SceneObject& child = w.Make("C", &parent);
    Recorder& rec = w.Record(child, "R");
    const ObjectHandle parentHandle(parent);
    const ObjectHandle childHandle = child.GetHandle();
    const Ref<Recorder> recHandle(rec);
    const Ref<Engine::Component> baseHandle = recHandle; // derived to base keeps the target
    const Ref<Engine::Transform> transformHandle(child.GetTransform());
    EXPECT_EQ(baseHandle.Get(), &rec);
    EXPECT_EQ(childHandle->GetName(), "C");

    // Only the parent is named, but the child, its component and its transform must go with it, so
    // the five handles below are expected dead.
    w.Manager.DestroyImmediate(parent);
    for (bool alive : {parentHandle.IsAlive(), childHandle.IsAlive(), recHandle.IsAlive(),
                       baseHandle.IsAlive(), transformHandle.IsAlive()}) {
        EXPECT_FALSE(alive);
    }
    EXPECT_EQ(recHandle.Get(), nullptr);
    EXPECT_EQ(w.Manager.GetObjectCount(), 0);
}

TEST(Handles, AReusedSlotDoesNotReviveAnOldHandle) {
    World w;
    SceneObject& first = w.Make("First");
    const ObjectHandle old(first);
    const Engine::ObjectId oldId = first.GetObjectId();
    w.Manager.DestroyImmediate(first);
    // The freed slot is the next one handed out, with a new generation.
    SceneObject& second = w.Make("Second");
    EXPECT_EQ(second.GetObjectId().Id, oldId.Id);
    EXPECT_NE(second.GetObjectId().Gen, oldId.Gen);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(ObjectHandle(second).Get(), &second);
    // Both objects had the same slot id, so equality has to take the generation into account.
    EXPECT_FALSE(old == ObjectHandle(second));
}

TEST(Handles, NoObjectsLeakWhenTheManagerGoes) {
    // The count is compared with a starting value and not with zero, so objects that were alive
    // before this test do not matter.
    const int before = Engine::Detail::LiveObjectCount();
    {
        World w;
        SceneObject& p = w.Make("P");
        w.Record(w.Make("C", &p), "A");
        w.Make("Q").SetActive(false);
        // An object kept across scene loads, an inactive one and a child are included because each
        // could be missed by a teardown that walks only active roots of the current scene.
        Engine::DontDestroyOnLoad(w.Make("Kept"));
        w.Tick(2);
        EXPECT_GT(Engine::Detail::LiveObjectCount(), before);
    }
    EXPECT_EQ(Engine::Detail::LiveObjectCount(), before);
}

TEST(DeferredDestroy, MarkedObjectLivesUntilTheDestructionPhase) {
    World w;
    SceneObject& victim = w.Make("Victim");
    Recorder& rec = w.Record(victim, "V");
    SceneObject& killer = w.Make("Killer");
    Recorder& k = w.Record(killer, "K");
    const ObjectHandle handle(victim);
    // Each flag starts at the opposite of its expected value, so a callback or hook that never
    // runs fails the test.
    bool aliveInLateUpdate = false, foundInLateUpdate = false, aliveAtRender = true;
    k.Do[Callback::Update] = [&](Recorder&) {
        // Destroy only marks the victim here; it can still be reached and found by name in the
        // LateUpdate that follows.
        if (handle) Engine::Destroy(*handle);
    };
    k.Do[Callback::LateUpdate] = [&](Recorder&) {
        aliveInLateUpdate = handle.IsAlive() && handle->IsMarkedForDestruction();
        foundInLateUpdate = w.Scene.FindRoot("Victim") != nullptr;
    };
    // Render comes after the destruction phase, which makes it the first place in the same frame
    // where the handle must read dead.
    w.FrameLoop.AddHook(Engine::LoopPhase::Render, "probe", [&] { aliveAtRender = handle.IsAlive(); });
    (void)rec;
    w.Log.Take();
    w.Tick();
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_TRUE(foundInLateUpdate);
    EXPECT_FALSE(aliveAtRender);
    // The victim (added first) updated before being marked, then got no LateUpdate.
    EXPECT_EQ(w.Log.Take(), "V.Start K.Start V.Update K.Update K.LateUpdate V.OnDisable V.OnDestroy");
}

TEST(DeferredDestroy, DestroyingAComponentLeavesItsObject) {
    World w;
    SceneObject& o = w.Make("O");
    Recorder& a = w.Record(o, "A");
    w.Record(o, "B");
    const Ref<Recorder> handle(a);
    Engine::Destroy(a);
    Engine::Destroy(a); // a second call changes nothing
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_TRUE(a.IsMarkedForDestruction());
    w.Log.Take();
    w.Tick();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(o.GetComponentCount(), 1);
    // A was marked before its first frame, so it gets neither Start nor Update, but it had been
    // enabled and therefore still receives OnDisable before OnDestroy.
    EXPECT_EQ(w.Log.Take(), "B.Start B.Update B.LateUpdate A.OnDisable A.OnDestroy");
}

TEST(DeferredDestroy, ObjectsMarkedDuringTeardownGoInTheSamePhase) {
    World w;
    SceneObject& first = w.Make("First");
    SceneObject& second = w.Make("Second");
    w.Record(second, "S");
    Recorder& f = w.Record(first, "F");
    const ObjectHandle secondHandle(second);
    // This runs inside the destruction phase and marks a further object; the phase has to pick it
    // up before it ends and not leave it for the next frame.
    f.Do[Callback::OnDestroy] = [&](Recorder&) { Engine::Destroy(*secondHandle); };
    Engine::Destroy(first);
    w.Log.Take();
    w.Tick();
    EXPECT_FALSE(secondHandle.IsAlive());
    // S was not yet marked while the frame callbacks ran, so it goes through a whole frame first.
    EXPECT_EQ(w.Log.Take(), "S.Start S.Update S.LateUpdate F.OnDisable F.OnDestroy S.OnDisable S.OnDestroy");
}

TEST(DeferredDestroy, DelayedDestroyWaitsForItsTime) {
    World w; // 1/60 s frames
    SceneObject& o = w.Make("O");
    const ObjectHandle handle(o);
    Engine::Destroy(o, 0.1f); // frame time is 0 now: gone in the frame whose time reaches 0.1 s (frame 6)
    int gone = 0;
    // The loop stops at the first frame that finds the handle dead; if the object outlived ten
    // frames, gone would stay 0 and the check would fail.
    for (int frame = 1; frame <= 10 && !gone; ++frame) {
        w.Tick();
        if (!handle.IsAlive()) gone = frame;
    }
    EXPECT_EQ(gone, 6);
}

TEST(DeferredDestroy, HandleToADestroyedPeerReadsNullInsteadOfDangling) {
    World w;
    SceneObject& target = w.Make("Target");
    Recorder& watcher = w.Record(w.Make("Watcher"), "W");
    const ObjectHandle handle(target);
    std::vector<bool> seen;
    // This only keeps the frame callbacks out of the log; the Update action below still runs.
    watcher.RecordFrames = false;
    watcher.Do[Callback::Update] = [&](Recorder&) { seen.push_back(handle.Get() != nullptr); };
    w.Tick();
    Engine::Destroy(target);
    w.Tick(2);
    // The second entry is still true because Update runs before the destruction phase of that same
    // frame; the null shows up one frame later.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST(DestroyImmediateDeathTest, RefusedFromTheObjectsOwnCallback) {
    // The statement runs in a child process that is expected to die, so the World is built inside
    // it and the parent process stays unaffected. The text is matched against the child's error
    // output.
    EXPECT_DEATH(
        {
            World w;
            Recorder& r = w.Record(w.Make("O"), "A");
            r.Do[Callback::Update] = [&w](Recorder& self) {
                // The component's own Update is still on the stack, so freeing the object now
                // would pull it away from under the running callback.
                w.Manager.DestroyImmediate(self.GetSceneObject());
            };
            w.Tick();
        },
        "use Destroy instead");
}

} // namespace
