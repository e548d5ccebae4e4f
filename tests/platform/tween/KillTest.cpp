// Killing, completing, dropped targets and completing everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using TweenTest::Calls;
using TweenTest::NearVec;
using TweenTest::World;

// Ends tweens before their time is up and checks where the values come to rest and which callbacks
// ran. The tests build a fresh World, start tweens, play some frames of 1/60 s with Tick, then
// kill, complete or destroy, and tick on to show that nothing moves or fires afterwards. A plain
// kill leaves the value where it is, a completing kill first jumps to the end, and a destroyed
// target drops its tween without a callback. Callbacks that kill, replace or create tweens while
// the manager is running are covered too.
struct KillCase {
    const char* Name;
    int Loops;
    LoopType Type;
    // Handed to Kill: true jumps to the end before the tween goes away.
    bool Complete;
    float Expected; // x after the kill, from 0 to 10 in 1 s, killed at 0.75 s (linear)
    int Completes;
    // The kill comes before the first loop ends, so the loop ends counted here come from
    // completing, not from playing.
    int Steps;
};

TEST(TweenKill, KillStopsWhereItIsWhileCompleteJumpsToTheEnd) {
    // Completing lands where the last loop would: two yoyo loops go 0 to 10 and back to 0, three
    // incremental loops add up to 3 * 10 = 30. An endless tween has no last loop, so it takes the
    // end of the current one and reports completion but no loop end.
    const KillCase cases[] = {
        {"kill", 1, LoopType::Restart, false, 7.5f, 0, 0},
        {"complete", 1, LoopType::Restart, true, 10.0f, 1, 1},
        {"complete all yoyo loops", 2, LoopType::Yoyo, true, 0.0f, 1, 2},
        {"complete incremental loops", 3, LoopType::Incremental, true, 30.0f, 1, 3},
        {"complete endless: end of this loop", -1, LoopType::Restart, true, 10.0f, 1, 0},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        Engine::Transform& t = w.Make("T");
        Calls calls;
        Engine::Tween tween =
            w.Tweens.Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetLoops(c.Loops, c.Type);
        calls.Watch(tween);
        w.Tick(45);
        tween.Kill(c.Complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_NEAR(t.GetPosition().x, c.Expected, 1e-3f);
        EXPECT_EQ(calls.Complete, c.Completes);
        EXPECT_EQ(calls.StepComplete, c.Steps);
        // Completing on the way out still counts as one kill.
        EXPECT_EQ(calls.Kill, 1);
        const glm::vec3 after = t.GetPosition();
        // Two seconds is longer than the quarter second left, so a tween still running would show
        // up here.
        w.Tick(120);
        EXPECT_EQ(t.GetPosition(), after);
        EXPECT_EQ(calls.Kill, 1);
    }
}

TEST(TweenKill, KillingATargetEndsOnlyItsTweens) {
    World w;
    Engine::Transform& a = w.Make("A");
    Engine::Transform& b = w.Make("B");
    float value = 0.0f;
    w.Tweens.Move(a, {1.0f, 0.0f, 0.0f}, 1.0f);
    w.Tweens.Scale(a, 2.0f, 1.0f);
    Engine::Tween other = w.Tweens.Move(b, {1.0f, 0.0f, 0.0f}, 1.0f);
    int called = 0;
    // One tween is tied to the transform and the next to the scene object, so the kill below has
    // to match both kinds of target.
    Engine::Tween tied =
        w.Tweens.DelayedCall(0.5f, [&] { ++called; }).SetTarget(a.GetSceneObject()->GetTransform());
    Engine::Tween valueTween = w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                                   .SetTarget(*a.GetSceneObject());
    // At 10/60 s the delayed call (due at 0.5 s) has not run yet, so completing it is what raises
    // the counter.
    w.Tick(10);
    EXPECT_TRUE(w.Tweens.IsTweening(a));
    // Through its scene object: tweens of the object and of its transform.
    EXPECT_EQ(w.Tweens.Kill(*a.GetSceneObject(), true), 4);
    EXPECT_FALSE(w.Tweens.IsTweening(a));
    EXPECT_EQ(a.GetPosition().x, 1.0f);
    EXPECT_EQ(a.GetLocalScale().x, 2.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(called, 1); // completing a delayed call runs it
    EXPECT_FALSE(tied.IsActive());
    EXPECT_FALSE(valueTween.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(w.Tweens.Kill(b), 1);
    // A second kill finds nothing left on the target and reports 0.
    EXPECT_EQ(w.Tweens.Kill(b), 0);
}

TEST(TweenKill, ATweenMayKillItselfOrOthersFromItsCallbacks) {
    World w;
    Engine::Transform& t = w.Make("T");
    Engine::Transform& u = w.Make("U");
    int updates = 0, kills = 0;
    Engine::Tween other = w.Tweens.Move(u, {1.0f, 0.0f, 0.0f}, 1.0f);
    // Declared before it is assigned so that the lambda can capture it by reference; the first
    // update comes with the Tick, when the handle is already set.
    Engine::Tween self;
    self = w.Tweens.Move(t, {1.0f, 0.0f, 0.0f}, 1.0f)
               .OnUpdate([&] {
                   if (++updates == 3) {
                       self.Kill();
                       other.Kill(true);
                   }
               })
               .OnKill([&] { ++kills; });
    w.Tick(10);
    // Seven of the ten frames come after the kill, and none of them adds an update.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(u.GetPosition().x, 1.0f);
}

TEST(TweenKill, ACallbackMayReplaceItsOwnSlot) {
    World w;
    std::vector<std::string> log;
    float value = 0.0f;
    Engine::Tween tween;
    // The callback overwrites the slot it is running from. The replacement takes over from the
    // next frame, which gives one "first" and then two "second" in three frames.
    tween = w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnUpdate([&] {
        log.push_back("first");
        tween.OnUpdate([&] { log.push_back("second"); });
    });
    w.Tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(TweenKill, ATweenWhoseTargetIsDestroyedIsDroppedUntouched) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        World w;
        Engine::Transform& doomed = w.Make("Doomed");
        Engine::SceneObject& faderObject = w.Manager.CreateObject("Fader");
        auto& fader = faderObject.AddComponent<TweenTest::Fader>();
        Engine::Transform& survivor = w.Make("Survivor");
        Calls moveCalls, fadeCalls;
        Engine::Tween move = w.Tweens.Move(doomed, {1.0f, 0.0f, 0.0f}, 1.0f);
        Engine::Tween shake = w.Tweens.ShakePosition(doomed, 1.0f, glm::vec3(1.0f));
        Engine::Tween fade = w.Tweens.Fade(fader, 0.0f, 1.0f);
        moveCalls.Watch(move);
        fadeCalls.Watch(fade);
        // A sequence with a doomed tween goes on with the rest.
        Engine::Sequence s = w.Tweens.CreateSequence();
        s.Append(w.Tweens.Scale(doomed, 3.0f, 0.5f)).Append(w.Tweens.Scale(survivor, 2.0f, 0.5f));
        w.Tick(10);
        // Remembered to show below that the destroyed target gets at most one more update, the one
        // of the frame in which a deferred Destroy is still pending.
        const int updates = moveCalls.Update;
        if (immediate) {
            Engine::DestroyImmediate(*doomed.GetSceneObject());
            Engine::DestroyImmediate(faderObject);
        } else {
            Engine::Destroy(*doomed.GetSceneObject());
            Engine::Destroy(faderObject);
            w.Tick(); // still there during this frame; gone at its end
        }
        w.Tick(120);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(shake.IsActive());
        EXPECT_FALSE(fade.IsActive());
        // Being dropped is neither completing nor being killed, so none of these callbacks may
        // run.
        EXPECT_EQ(moveCalls.Complete + moveCalls.Kill + fadeCalls.Complete + fadeCalls.Kill, 0);
        EXPECT_LE(moveCalls.Update, updates + 1);
        EXPECT_EQ(survivor.GetLocalScale(), glm::vec3(2.0f));
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(w.Tweens.GetTweenCount(), 0);
    }
}

TEST(TweenKill, CompleteAllFinishesEverythingAndRunsTheCallbacks) {
    World w;
    Engine::Transform& t = w.Make("T");
    std::vector<std::string> log;
    float value = 0.0f;
    w.Tweens.Move(t, {4.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { log.push_back("move"); });
    // Endless, but 20 frames are only a third of a second into its first 2 s loop, so completing
    // takes it to that loop's end, 1.
    w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 2.0f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete([&] { log.push_back("value"); });
    Engine::Sequence s = w.Tweens.CreateSequence();
    s.Append(w.Tweens.Scale(t, 3.0f, 1.0f))
        .AppendCallback([&] { log.push_back("sequence callback"); })
        .OnComplete([&] { log.push_back("sequence"); });
    // Its callback adds a call while CompleteAll is working; the new one must not be finished in
    // the same pass.
    w.Tweens.DelayedCall(5.0f, [&] {
        log.push_back("call");
        w.Tweens.DelayedCall(1.0f, [&] { log.push_back("made meanwhile"); });
    });
    w.Tick(20);
    // Move, value, sequence and delayed call make 4; the scale inside the sequence is not counted
    // by itself.
    EXPECT_EQ(w.Tweens.CompleteAll(), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "value", "sequence callback", "sequence", "call"}));
    EXPECT_EQ(t.GetPosition().x, 4.0f);
    EXPECT_EQ(t.GetLocalScale().x, 3.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(w.Tweens.GetTweenCount(), 0);
    EXPECT_EQ(w.Tweens.GetDelayedCallCount(), 1); // the one made by a callback stays
    EXPECT_EQ(w.Tweens.KillAll(), 1);
    // Long enough for the 1 s call to come due if KillAll had left it alive.
    w.Tick(120);
    EXPECT_EQ(log.size(), 5u);
}

} // namespace
