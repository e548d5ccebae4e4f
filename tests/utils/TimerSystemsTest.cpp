#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "core/ecs/TimeService.h"
#include "platform/ecs/Systems.h"
#include "utils/Components.h"
#include "utils/TimedDestructorSystem.h"
#include "utils/WaitTimerSystem.h"

namespace {

using Modules::Utils::DestroyTag;
using Modules::Utils::TimeService;
using Modules::Utils::WaitTimer;

constexpr float Frame60 = 1.0f / 60.0f;

struct Payload {
    int Value = 0;
};

// Runs an arbitrary action as a member of the group (stands in for the game logic before the timers).
class Action final : public Ecs::IRunSystem {
public:
    explicit Action(std::function<void()> action) : _action(std::move(action)) {}
    void Run(Ecs::Systems&) override { _action(); }

private:
    std::function<void()> _action;
};

// A world and a group ending with both timer systems, at a fixed delta time.
struct TimerWorld {
    explicit TimerWorld(
        float delta, std::function<void()> before = [] {})
        : Group(World, "game") {
        Time.DeltaTime = delta;
        Group.Inject(Time);
        Group.Add<Action>(std::move(before));
        Group.Add<Modules::Utils::TimedDestructorSystem>();
        Group.Add<Modules::Utils::WaitTimerSystem>();
        Group.Init();
    }
    // Runs the group until `done` holds, at most `limit` times; returns the number of runs.
    int RunUntil(const std::function<bool()>& done, int limit = 1000) {
        int runs = 0;
        while (!done() && runs < limit) {
            Group.Run();
            ++runs;
        }
        return runs;
    }

    Ecs::World World;
    TimeService Time;
    Ecs::Systems Group;
};

struct CountdownCase {
    float Seconds;
    float Delta;
    int Runs; // group runs until the countdown has taken effect
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.Seconds << " s at " << c.Delta << " s frames";
}

// Frame counts follow from "subtract, then act at <= 0": ceil(Seconds / Delta), at least 1.
const CountdownCase CountdownCases[] = {
    {0.0f, Frame60, 1},           // exact zero goes in the first run
    {-0.5f, Frame60, 1},          // already overdue
    {Frame60, Frame60, 1},        // exactly one frame: reaches 0 exactly
    {2.0f * Frame60, Frame60, 2}, // exactly two frames: reaches 0 exactly
    {0.05f, 0.02f, 3},            // 0.03, 0.01, -0.01
    {0.51f, Frame60, 31},         // 30.6 frames
    {2.01f, 0.02f, 101},          // 100.5 frames; rounding over 100 steps stays far below a frame
};

class DestroyTagCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(DestroyTagCountdown, EntityIsDestroyedInTheRunThatTakesTheTimeToZeroOrBelow) {
    const CountdownCase& c = GetParam();
    TimerWorld w(c.Delta);
    const int entity = w.World.NewEntity();
    w.World.Get<Payload>(entity).Value = 7;
    w.World.Get<DestroyTag>(entity).DestroyTime = c.Seconds;
    const Ecs::PackedEntity packed = w.World.PackEntity(entity);

    const int runs = w.RunUntil([&] { return !packed.IsAlive(w.World); });
    EXPECT_EQ(runs, c.Runs);
    EXPECT_EQ(w.World.GetPool<Payload>().Count(), 0) << "the whole entity goes, not just the tag";
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyTagCountdown, ::testing::ValuesIn(CountdownCases));

class WaitTimerCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(WaitTimerCountdown, TimerIsRemovedInTheRunThatTakesTheTimeToZeroOrBelowAndTheEntityStays) {
    const CountdownCase& c = GetParam();
    TimerWorld w(c.Delta);
    const int entity = w.World.NewEntity();
    w.World.Get<Payload>(entity).Value = 7;
    w.World.Get<WaitTimer>(entity).RemainingTime = c.Seconds;
    const Ecs::PackedEntity packed = w.World.PackEntity(entity);

    const int runs = w.RunUntil([&] { return !w.World.Has<WaitTimer>(entity); });
    EXPECT_EQ(runs, c.Runs);
    ASSERT_TRUE(packed.IsAlive(w.World));
    EXPECT_EQ(w.World.Get<Payload>(entity).Value, 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitTimerCountdown, ::testing::ValuesIn(CountdownCases));

TEST(TimerSystems, ZeroTimesSetEarlierInTheSameGroupRunTakeEffectAtItsEnd) {
    Ecs::World* world = nullptr;
    int destroyed = -1;
    int waiting = -1;
    TimerWorld w(Frame60, [&] {
        destroyed = world->NewEntity();
        world->Get<DestroyTag>(destroyed).DestroyTime = 0.0f;
        waiting = world->NewEntity();
        world->Get<Payload>(waiting);
        world->Get<WaitTimer>(waiting).RemainingTime = 0.0f;
    });
    world = &w.World;
    w.Group.Run();
    EXPECT_FALSE(w.World.IsAlive(destroyed));
    EXPECT_FALSE(w.World.Has<WaitTimer>(waiting));
    EXPECT_TRUE(w.World.Has<Payload>(waiting));
}

TEST(TimerSystems, EveryEntityIsCountedDownWhileOthersExpireInTheSameRun) {
    // Expiring entities are removed while the filter is iterated; none of the others may be skipped
    // or counted twice. Times are f + 0.5 frames of 0.02 s: one exact frame or half-way between two.
    const std::vector<float> frames = {1, 3, 0.5f, 2, 1, 4, 0.5f, 3, 2};
    TimerWorld w(0.02f);
    std::vector<Ecs::PackedEntity> tagged;
    std::vector<int> timed;
    for (float f : frames) {
        const int a = w.World.NewEntity();
        w.World.Get<DestroyTag>(a).DestroyTime = (f + 0.5f) * 0.02f;
        tagged.push_back(w.World.PackEntity(a));
        const int b = w.World.NewEntity();
        w.World.Get<Payload>(b);
        w.World.Get<WaitTimer>(b).RemainingTime = (f + 0.5f) * 0.02f;
        timed.push_back(b);
    }
    for (int run = 1; run <= 6; ++run) {
        w.Group.Run();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const bool expired = run >= static_cast<int>(frames[i] + 1.0f); // ceil(f + 0.5)
            EXPECT_EQ(tagged[i].IsAlive(w.World), !expired) << "tag " << i << " after run " << run;
            EXPECT_EQ(w.World.Has<WaitTimer>(timed[i]), !expired) << "timer " << i << " after run " << run;
        }
    }
}

TEST(TimerSystems, ATimeDeltaOfZeroNeverExpiresAPositiveTime) {
    TimerWorld w(0.0f);
    const int entity = w.World.NewEntity();
    w.World.Get<DestroyTag>(entity).DestroyTime = 1e-6f;
    w.World.Get<WaitTimer>(entity).RemainingTime = 1e-6f;
    for (int i = 0; i < 10; ++i) w.Group.Run();
    ASSERT_TRUE(w.World.IsAlive(entity));
    EXPECT_TRUE(w.World.Has<WaitTimer>(entity));
    EXPECT_FLOAT_EQ(w.World.Get<DestroyTag>(entity).DestroyTime, 1e-6f);
}

} // namespace
