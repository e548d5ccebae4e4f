// A warm tween manager plays frames without touching the heap.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "support/AllocationCounting.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using TweenTest::World;

// Starts one of each kind of tween on `objects`, a sequence included.
void StartMix(World& w, std::vector<Engine::Transform*>& objects, float& value, TweenTest::Fader& fader) {
    // Objects 0 to 6 are animated here, so the caller must supply at least seven. The loop count
    // of -1 keeps the top-level tweens running through the measured frames.
    w.Tweens.Move(*objects[0], {1.0f, 2.0f, 3.0f}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    w.Tweens.LocalRotate(*objects[1], glm::vec3(0.0f, 360.0f, 0.0f), 2.0f, Engine::RotateMode::LocalAxisAdd)
        .SetLoops(-1, LoopType::Incremental);
    w.Tweens.Scale(*objects[2], 2.0f, 2.0f).SetEase(Ease::OutElastic).SetLoops(-1);
    w.Tweens.ShakePosition(*objects[3], 2.0f, glm::vec3(0.3f)).SetLoops(-1);
    w.Tweens.PunchScale(*objects[4], glm::vec3(0.2f), 2.0f).SetLoops(-1);
    // Both lambdas hold value by reference, so the caller's float must outlive the tweens.
    w.Tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 5.0f, 2.0f).SetLoops(-1);
    w.Tweens.Fade(fader, 0.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    Engine::Sequence s = w.Tweens.CreateSequence();
    s.Append(w.Tweens.Move(*objects[5], {0.0f, 1.0f, 0.0f}, 0.5f))
        .Join(w.Tweens.Scale(*objects[5], 0.5f, 0.25f))
        .AppendInterval(0.25f)
        .Append(w.Tweens.Move(*objects[5], {0.0f, 0.0f, 0.0f}, 0.5f))
        .SetLoops(-1);
    Engine::Sequence back = w.Tweens.CreateSequence();
    back.Append(w.Tweens.Move(*objects[6], {3.0f, 0.0f, 0.0f}, 0.4f)).SetLoops(-1, LoopType::Yoyo);
}

// Guards the zero checks below: a counter that missed allocations would let them pass whatever the
// manager did.
TEST(TweenAllocations, TheCounterSeesAllocations) {
    long made = 0;
    {
        TestAllocations::Scope count;
        void* p = ::operator new(32); // a direct call cannot be optimised away
        // Read inside the scope, before the delete and before EXPECT_EQ, so that whatever the
        // assertion allocates stays out of the number.
        made = count.Made();
        ::operator delete(p);
    }
    EXPECT_EQ(made, 1);
}

TEST(TweenAllocations, SteadyFramesWithRunningTweensDoNotAllocate) {
    World w;
    std::vector<Engine::Transform*> objects;
    for (int i = 0; i < 8; ++i) objects.push_back(&w.Make("O" + std::to_string(i)));
    auto& fader = objects[7]->GetSceneObject()->AddComponent<TweenTest::Fader>();
    float value = 0.0f;

    // Warm up: a first round, ended, then the round that is measured.
    StartMix(w, objects, value, fader);
    w.Tick(30);
    // Without this the first mix would keep looping, and the second would add to it instead of
    // drawing on what the first left behind.
    w.Tweens.KillAll();
    StartMix(w, objects, value, fader);
    w.Tick(2); // the tweens start (shakes draw their waypoints)
    // Seven single tweens plus two sequences make nine; the tweens placed inside the sequences are
    // not counted.
    ASSERT_EQ(w.Tweens.GetTweenCount(), 9);

    {
        TestAllocations::Scope count;
        w.Tick(240); // several loops of everything, yoyos and rewinds included
        EXPECT_EQ(count.Stop(), 0);
    }
    EXPECT_EQ(w.Tweens.GetTweenCount(), 9);
}

TEST(TweenAllocations, EndedTweensAreReusedAndPlainTweensStartWithoutAllocating) {
    World w;
    std::vector<Engine::Transform*> objects;
    for (int i = 0; i < 16; ++i) objects.push_back(&w.Make("O" + std::to_string(i)));
    auto round = [&] {
        for (Engine::Transform* t : objects)
            w.Tweens.Move(*t, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::InOutSine);
        w.Tick(20);
    };
    round();
    // Taken once the first round has filled the pool. Sixteen tweens a round, started after the
    // previous sixteen have ended, need no new slots, so the size must not move again.
    const int pool = w.Tweens.GetPoolSize();
    {
        TestAllocations::Scope count;
        round();
        round();
        EXPECT_EQ(count.Stop(), 0);
    }
    EXPECT_EQ(w.Tweens.GetPoolSize(), pool);
}

} // namespace
