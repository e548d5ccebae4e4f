// Loops of single tweens and the timelines of sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/scene/Rotation.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using TweenTest::AngleBetween;
using TweenTest::NearVec;
using TweenTest::World;

// Checks the loop types on single tweens and on sequences, and how a sequence lays its items out
// in time. Most tests play a World in frames of 1/60 s up to a chosen moment and compare the value
// there with one worked out by hand. Sequence items either follow the current end of the timeline,
// start together with the item before, or sit at a given time, and the duration and callback order
// follow from that. Looping a sequence replays or reverses the whole timeline, so earlier items
// have to be rewound as well.
struct LoopCase {
    const char* Name;
    LoopType Type;
    int Loops;
    int Frames;     // frames played (1/60 s each) of a 0.5 s tween from 0 to 1
    float Expected; // value after those frames
    int Steps;      // loop ends reported so far
    bool Active;
};

TEST(TweenLoops, RestartYoyoAndIncrementalCountAndEndWhereExpected) {
    // 40 frames are 0.667 s, or one and a third loops: restart shows 1/3, yoyo 1 - 1/3 and
    // incremental 1 + 1/3. Exactly on a loop end a restarting tween that goes on already shows the
    // start of its next loop, so 30 and 600 frames give 0. 615 frames are 20.5 loops, hence 20.5
    // for the incremental one.
    const LoopCase cases[] = {
        {"restart, mid second loop", LoopType::Restart, 3, 40, 1.0f / 3.0f, 1, true},
        {"yoyo, mid second loop", LoopType::Yoyo, 3, 40, 2.0f / 3.0f, 1, true},
        {"incremental, mid second loop", LoopType::Incremental, 3, 40, 4.0f / 3.0f, 1, true},
        {"restart, done", LoopType::Restart, 3, 90, 1.0f, 3, false},
        {"yoyo even, done", LoopType::Yoyo, 2, 60, 0.0f, 2, false},
        {"yoyo odd, done", LoopType::Yoyo, 3, 90, 1.0f, 3, false},
        {"incremental, done", LoopType::Incremental, 3, 90, 3.0f, 3, false},
        {"restart, exactly at a loop end", LoopType::Restart, 3, 30, 0.0f, 1, true},
        {"endless restart", LoopType::Restart, -1, 600, 0.0f, 20, true},
        {"endless incremental", LoopType::Incremental, -1, 615, 20.5f, 20, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        float value = 0.0f;
        TweenTest::Calls calls;
        Engine::Tween tween = w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                                  .SetEase(Ease::Linear)
                                  .SetLoops(c.Loops, c.Type);
        calls.Watch(tween);
        w.Tick(c.Frames);
        EXPECT_NEAR(value, c.Expected, 1e-4f);
        EXPECT_EQ(calls.StepComplete, c.Steps);
        EXPECT_EQ(tween.IsActive(), c.Active);
        // Completion is reported once, after the last loop; the ends of earlier loops count as
        // steps only.
        EXPECT_EQ(calls.Complete, c.Active ? 0 : 1);
        if (c.Active) {
            EXPECT_EQ(tween.GetCompletedLoops(), c.Steps);
        }
    }
}

TEST(TweenLoops, IncrementalRotationKeepsTurning) {
    World w;
    Engine::Transform& t = w.Make("T");
    // No ease is set, so the default OutQuad applies: half way through a loop it has covered 0.75
    // of the 60 degrees, which is the 105 degrees expected at 45 frames.
    w.Tweens.Rotate(t, glm::vec3(0.0f, 60.0f, 0.0f), 0.5f).SetLoops(4, LoopType::Incremental);
    w.Tick(45); // one and a half loops
    EXPECT_LT(AngleBetween(t.GetRotation(), Engine::Euler({0.0f, 60.0f + 60.0f * 0.75f, 0.0f})), 0.05f);
    // 120 frames in total are 2 s, the four loops of 0.5 s, which add up to 4 * 60 = 240 degrees.
    w.Tick(75);
    EXPECT_LT(AngleBetween(t.GetRotation(), Engine::Euler({0.0f, 240.0f, 0.0f})), 0.05f);
}

TEST(TweenLoops, YoyoRunsTheEaseBackwards) {
    World w;
    float value = 0.0f;
    w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::InQuad)
        .SetLoops(2, LoopType::Yoyo);
    // A quarter of the way back it shows the value from three quarters of the way out (a mirrored
    // curve would show 1 - InQuad(0.25) instead).
    w.Tick(75);
    // 0.75 squared is 0.5625; the mirrored curve would give 1 - 0.0625 = 0.9375.
    EXPECT_NEAR(value, 0.75f * 0.75f, 1e-4f);
}

// A timeline of moves, a join, an interval and an insert; times in seconds:
//   A move x 0 -> 10      [0, 1]
//   B scale 1 -> 2        [0, 0.5]   (joined to A)
//   interval              [1, 1.5]
//   C move y 0 -> 10      [1.5, 2.5]
//   D value 0 -> 1        [0.25, 0.75] (inserted)
struct TimelineCheck {
    // Counted from the start of the sequence, not from the previous check, so the rows must stay
    // in rising order.
    int Frame;
    glm::vec3 Position;
    float Scale;
    float Value;
};

TEST(Sequences, AppendJoinInsertAndIntervalsPlaceItemsOnTheTimeline) {
    World w;
    Engine::Transform& t = w.Make("T");
    float value = 0.0f;
    Engine::Sequence s = w.Tweens.CreateSequence();
    s.Append(w.Tweens.Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .Join(w.Tweens.Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(w.Tweens.Move(t, {10.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .Insert(0.25f, w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                           .SetEase(Ease::Linear));
    // 1 + 0.5 + 1; the joined and the inserted item lie within that span and add nothing.
    EXPECT_EQ(s.GetDuration(), 2.5f);
    EXPECT_EQ(w.Tweens.GetTweenCount(), 1); // nested tweens belong to the sequence
    // Frame 15 is 0.25 s: x is at 2.5, the scale half way and the inserted tween just beginning.
    // Frame 75 falls into the interval, where everything holds still. Frame 120 is 2 s, half way
    // through the second move, so y is 5.
    const TimelineCheck checks[] = {
        {15, {5.0f * 0.25f * 2.0f, 0.0f, 0.0f}, 1.5f, 0.0f},
        {30, {5.0f, 0.0f, 0.0f}, 2.0f, 0.5f},
        {75, {10.0f, 0.0f, 0.0f}, 2.0f, 1.0f},
        {120, {10.0f, 5.0f, 0.0f}, 2.0f, 1.0f},
        {150, {10.0f, 10.0f, 0.0f}, 2.0f, 1.0f},
    };
    int frame = 0;
    for (const TimelineCheck& c : checks) {
        SCOPED_TRACE(c.Frame);
        w.Tick(c.Frame - frame);
        frame = c.Frame;
        EXPECT_THAT(t.GetPosition(), NearVec(c.Position, 1e-3f));
        EXPECT_NEAR(t.GetLocalScale().x, c.Scale, 1e-4f);
        EXPECT_NEAR(value, c.Value, 1e-4f);
    }
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequences, CallbacksFireOnceInTimeOrderThenOnComplete) {
    World w;
    Engine::Transform& t = w.Make("T");
    std::vector<std::string> log;
    Engine::Sequence s = w.Tweens.CreateSequence();
    // On the timeline this is start at 0, quarter at 0.25, the move's end and "after move" both at
    // 0.5, and end at 1. The quarter is added late but runs by its time; the two that share 0.5
    // run in the order they were added.
    s.AppendCallback([&] { log.push_back("start"); })
        .Append(w.Tweens.Move(t, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { log.push_back("moved"); }))
        .AppendCallback([&] { log.push_back("after move"); })
        .InsertCallback(0.25f, [&] { log.push_back("quarter"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("end"); })
        .OnComplete([&] { log.push_back("complete"); });
    w.Tick(1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    // Plays well past the 1 s timeline, so a callback firing twice would show in the log.
    w.Tick(120);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "quarter", "moved", "after move", "end", "complete"}));
}

TEST(Sequences, ItemsPassedInOneStepRunInTheOrderTheyWereAdded) {
    Engine::TweenManager tweens;
    std::vector<std::string> log;
    Engine::Sequence s = tweens.CreateSequence();
    s.InsertCallback(0.75f, [&] { log.push_back("late"); })
        .InsertCallback(0.25f, [&] { log.push_back("early"); })
        .AppendInterval(1.0f);
    // One step of 5 s passes both callbacks at once. In that case the order of adding decides, not
    // the time: the one at 0.75 comes first.
    tweens.Update(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "early"}));
}

TEST(Sequences, RestartLoopsRewindAndRunCallbacksEachLoop) {
    World w;
    Engine::Transform& t = w.Make("T");
    int calls = 0;
    Engine::Sequence s = w.Tweens.CreateSequence();
    s.Append(w.Tweens.Move(t, {10.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .Append(w.Tweens.Move(t, {10.0f, 10.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(2);
    w.Tick(60);
    EXPECT_EQ(calls, 1);
    w.Tick(15); // a quarter into loop two: back on the first leg
    // Half way along the first leg x is 5. That y is 0 again shows that the second leg, which had
    // reached 10, was rewound.
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(5.0f, 0.0f, 0.0f), 1e-3f));
    w.Tick(45);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(10.0f, 10.0f, 0.0f), 1e-4f));
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequences, YoyoLoopsPlayTheTimelineBackwards) {
    World w;
    Engine::Transform& t = w.Make("T");
    std::vector<std::string> log;
    Engine::Sequence s = w.Tweens.CreateSequence();
    s.Append(w.Tweens.Move(t, {10.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .Append(w.Tweens.Move(t, {10.0f, 10.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { log.push_back("corner"); })
        .AppendCallback([&] { log.push_back("end"); })
        .SetLoops(2, LoopType::Yoyo);
    // 1.25 s into a 1 s timeline played there and back is time 0.75 on it, the middle of the
    // second leg.
    w.Tick(75); // a quarter of the way back: on the second leg, going down
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(10.0f, 5.0f, 0.0f), 1e-3f));
    EXPECT_EQ(log, (std::vector<std::string>{"corner", "end"}));
    w.Tick(45);
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(0.0f), 1e-4f));
    // "corner" is passed in both directions and logged twice, while "end" sits on the turning
    // point and is logged once.
    EXPECT_EQ(log, (std::vector<std::string>{"corner", "end", "corner"}));
}

TEST(Sequences, NestedSequencesAndDelaysTakeTheirSpan) {
    World w;
    Engine::Transform& t = w.Make("T");
    Engine::Sequence inner = w.Tweens.CreateSequence();
    inner.Append(w.Tweens.Move(t, {1.0f, 0.0f, 0.0f}, 0.25f))
        .Append(w.Tweens.Move(t, {2.0f, 0.0f, 0.0f}, 0.25f));
    Engine::Sequence outer = w.Tweens.CreateSequence();
    outer.Append(inner.SetLoops(2)).Append(w.Tweens.Move(t, {3.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.5f));
    // The inner sequence takes 2 * 0.5 s and the last move 0.5 s of delay plus 0.5 s of moving.
    EXPECT_EQ(outer.GetDuration(), 2.0f);
    w.Tick(60); // inner loops done; the last move still waits for its delay
    // At 1 s the inner sequence rests at its last end, 2, and the delayed move has not touched the
    // position yet.
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(2.0f, 0.0f, 0.0f), 1e-4f));
    w.Tick(60);
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(3.0f, 0.0f, 0.0f), 1e-4f));
    EXPECT_FALSE(outer.IsActive());
}

} // namespace
