// Timing, values, options and phases of single tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/scene/Random.h"
#include "platform/scene/Rotation.h"

namespace {

using Engine::Ease;
using Engine::RotateMode;
using TweenTest::AngleBetween;
using TweenTest::NearVec;
using TweenTest::World;

// Checks single tweens: the frame they end on, the values they pass through, and what options such
// as delay, ease, relative ends, rotation mode, time scale and pause do to them. Most tests set up
// a World, start tweens, tick a known number of 1/60 s frames and compare with a value worked out
// from the ease. Delayed calls are handled as tweens that run in a later phase of the frame. The
// last tests drive a manager by hand and use handles whose tween has already ended.
struct TweenTimingCase {
    const char* Name;
    float Duration;
    float Delay;
    int EndFrame; // frame whose Tweens phase ends the tween
};

TEST(TweenTiming, EndsOnTheFrameItsTimeIsUpAtSixtyFramesPerSecond) {
    // The end frame is (delay + duration) * 60, but at least 1: a zero tween waits for the next
    // Tweens phase and does not finish on creation. A tenth of a second must end on frame 6
    // although 1/60 has no exact float value, so rounding must not push it to frame 7.
    const TweenTimingCase cases[] = {
        {"one second", 1.0f, 0.0f, 60}, {"half second", 0.5f, 0.0f, 30}, {"tenth", 0.1f, 0.0f, 6},
        {"zero", 0.0f, 0.0f, 1},        {"delayed", 0.5f, 0.5f, 60},     {"delayed zero", 0.0f, 0.25f, 15},
    };
    for (const TweenTimingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        Engine::Transform& t = w.Make("Mover");
        TweenTest::Calls calls;
        Engine::Tween tween = w.Tweens.Move(t, {10.0f, 0.0f, 0.0f}, c.Duration).SetDelay(c.Delay);
        calls.Watch(tween);
        // Stops one frame short to show that the tween does not end early; for the zero case this
        // ticks no frame at all.
        w.Tick(c.EndFrame - 1);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_LT(t.GetPosition().x, 10.0f);
        EXPECT_EQ(calls.Complete, 0);
        w.Tick();
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(t.GetPosition().x, 10.0f);
        EXPECT_EQ(calls.Complete, 1);
        // A tween that runs out by itself reports a kill as well as its completion.
        EXPECT_EQ(calls.Kill, 1);
        w.Tick(5);
        EXPECT_EQ(calls.Complete, 1);
    }
}

TEST(TweenTiming, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
    World w;
    Engine::Transform& a = w.Make("A");
    Engine::Transform& b = w.Make("B");
    Engine::Transform& c = w.Make("C");
    w.Tweens.Move(a, {1.0f, 0.0f, 0.0f}, 1.0f);
    w.Tweens.Move(b, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    w.Tweens.Move(c, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::InCubic);
    // Half time gives OutQuad 1 - 0.5 * 0.5 = 0.75, Linear 0.5 and InCubic 0.5 cubed = 0.125.
    w.Tick(30);
    EXPECT_NEAR(a.GetPosition().x, 0.75f, 1e-4f);
    EXPECT_NEAR(b.GetPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(c.GetPosition().x, 0.125f, 1e-4f);
}

TEST(TweenTiming, StartValueIsCapturedWhenTheDelayEnds) {
    World w;
    Engine::Transform& t = w.Make("T");
    w.Tweens.Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    w.Tick(10);
    t.SetPosition({4.0f, 0.0f, 0.0f}); // moved by someone else during the delay
    w.Tick(20 + 30);                   // delay over, then half of the tween
    // Half way from 4 to 10. A start taken when the tween was made would give 5 instead.
    EXPECT_NEAR(t.GetPosition().x, 7.0f, 1e-3f);
}

TEST(TweenTiming, TweensRunInTheTweensPhaseAndDelayedCallsInTheDelayedCallsPhase) {
    World w;
    std::vector<std::string> log;
    // A hook in each phase logs the phase's name, which marks where in the frame the tween and the
    // call ran.
    for (Engine::LoopPhase phase : {Engine::LoopPhase::Routines, Engine::LoopPhase::Tweens,
                                    Engine::LoopPhase::DelayedCalls, Engine::LoopPhase::LateUpdate}) {
        // The phase is captured by value because the loop variable is gone by the time the hook
        // runs.
        w.FrameLoop.AddHook(phase, Engine::ToString(phase),
                            [&log, phase] { log.push_back(Engine::ToString(phase)); });
    }
    float value = 0.0f;
    w.Tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnUpdate([&] {
        log.push_back("tween");
    });
    // Even with no delay the call waits for the DelayedCalls phase of the frame, after the tweens
    // have moved.
    w.Tweens.DelayedCall(0.0f, [&] { log.push_back("call"); });
    w.Tick();
    EXPECT_EQ(
        log, (std::vector<std::string>{"Routines", "tween", "Tweens", "call", "DelayedCalls", "LateUpdate"}));
}

TEST(TweenValues, EachKindReachesItsEndValue) {
    World w;
    Engine::Transform& parent = w.Make("Parent", {1.0f, 2.0f, 3.0f});
    // A child of the moving parent, so that local and world positions differ.
    Engine::SceneObject& childObject = w.Manager.CreateObject("Child", parent.GetSceneObject());
    Engine::Transform& child = childObject.GetTransform();
    Engine::Transform& scaled = w.Make("Scaled");
    auto& fader = childObject.AddComponent<TweenTest::Fader>();
    float number = 2.0f;
    glm::vec3 vector(1.0f);

    w.Tweens.Move(parent, {5.0f, 5.0f, 5.0f}, 0.5f);
    w.Tweens.LocalMove(child, {0.0f, 1.0f, 0.0f}, 0.5f);
    w.Tweens.Scale(scaled, 3.0f, 0.5f);
    w.Tweens.Fade(fader, 0.25f, 0.5f);
    w.Tweens.To([&] { return number; }, [&](float v) { number = v; }, -4.0f, 0.5f);
    w.Tweens.To([&] { return vector; }, [&](glm::vec3 v) { vector = v; }, glm::vec3(0.0f, 2.0f, 4.0f), 0.5f);
    w.Tick(30);
    EXPECT_THAT(parent.GetPosition(), NearVec(glm::vec3(5.0f), 1e-5f));
    EXPECT_THAT(child.GetLocalPosition(), NearVec(glm::vec3(0.0f, 1.0f, 0.0f), 1e-5f));
    // The parent's end (5, 5, 5) plus the child's local (0, 1, 0); both tweens run together
    // without disturbing each other.
    EXPECT_THAT(child.GetPosition(), NearVec(glm::vec3(5.0f, 6.0f, 5.0f), 1e-5f));
    EXPECT_THAT(scaled.GetLocalScale(), NearVec(glm::vec3(3.0f), 1e-6f));
    EXPECT_EQ(fader.Alpha, 0.25f);
    EXPECT_EQ(number, -4.0f);
    EXPECT_THAT(vector, NearVec(glm::vec3(0.0f, 2.0f, 4.0f), 1e-6f));
    EXPECT_EQ(w.Tweens.GetTweenCount(), 0);
}

TEST(TweenValues, RelativeEndsAreOffsetsFromTheStart) {
    World w;
    Engine::Transform& t = w.Make("T", {2.0f, 0.0f, 0.0f});
    t.SetLocalScale(glm::vec3(2.0f));
    t.SetEulerAngles({0.0f, 30.0f, 0.0f});
    float number = 10.0f;
    // Three tweens share one transform but drive different properties. The ends are start plus
    // offset: x 2 + 1, scale 2 + 0.5, yaw 30 + 45, and the number 10 + 5.
    w.Tweens.Move(t, {1.0f, -1.0f, 0.0f}, 0.5f).SetRelative();
    w.Tweens.Scale(t, 0.5f, 0.5f).SetRelative();
    w.Tweens.Rotate(t, glm::vec3(0.0f, 45.0f, 0.0f), 0.5f).SetRelative();
    w.Tweens.To([&] { return number; }, [&](float v) { number = v; }, 5.0f, 0.5f).SetRelative();
    w.Tick(30);
    EXPECT_THAT(t.GetPosition(), NearVec(glm::vec3(3.0f, -1.0f, 0.0f), 1e-5f));
    EXPECT_THAT(t.GetLocalScale(), NearVec(glm::vec3(2.5f), 1e-5f));
    EXPECT_LT(AngleBetween(t.GetRotation(), Engine::Euler({0.0f, 75.0f, 0.0f})), 0.01f);
    EXPECT_EQ(number, 15.0f);
}

TEST(TweenRotation, FastTakesTheShortestWay) {
    World w;
    Engine::Transform& t = w.Make("T");
    t.SetEulerAngles({0.0f, 10.0f, 0.0f});
    // From 10 to 350 the short way is 20 degrees down through 0, so half time is no rotation at
    // all; the long way would be at 180.
    w.Tweens.Rotate(t, glm::vec3(0.0f, 350.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    w.Tick(30);
    EXPECT_LT(AngleBetween(t.GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.01f); // through 0, not 180
    w.Tick(30);
    EXPECT_LT(AngleBetween(t.GetRotation(), Engine::Euler({0.0f, -10.0f, 0.0f})), 0.01f);
}

TEST(TweenRotation, FastBeyond360AndLocalAxisAddSpinPastAFullTurn) {
    World w;
    Engine::Transform& spinner = w.Make("Spinner");
    Engine::Transform& tilted = w.Make("Tilted");
    tilted.SetEulerAngles({90.0f, 0.0f, 0.0f}); // its own y axis is no longer the world's
    // Kept from before the tween starts, as the turns below are measured from it.
    const glm::quat tiltedStart = tilted.GetRotation();
    w.Tweens.Rotate(spinner, glm::vec3(0.0f, 720.0f, 0.0f), 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    w.Tweens.LocalRotate(tilted, glm::vec3(0.0f, 360.0f, 0.0f), 1.0f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear);
    w.Tick(15); // a quarter: the spinner is at 180, the tilted one has turned 90 around its own y
    EXPECT_LT(AngleBetween(spinner.GetRotation(), Engine::Euler({0.0f, 180.0f, 0.0f})), 0.05f);
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // world's y, which the tilt has made a different axis.
    EXPECT_LT(AngleBetween(tilted.GetRotation(), tiltedStart * Engine::AngleAxis(90.0f, {0.0f, 1.0f, 0.0f})),
              0.05f);
    w.Tick(15);
    EXPECT_LT(AngleBetween(tilted.GetRotation(), tiltedStart * Engine::AngleAxis(180.0f, {0.0f, 1.0f, 0.0f})),
              0.05f);
    w.Tick(30);
    // After two full turns the spinner faces as it did at the start. The end alone would not prove
    // that it moved, which is why the quarter is checked above.
    EXPECT_LT(AngleBetween(spinner.GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 0.05f);
    EXPECT_LT(AngleBetween(tilted.GetRotation(), tiltedStart), 0.05f);
}

TEST(TweenRotation, LocalRotationTweensLeaveTheParentAlone) {
    World w;
    Engine::Transform& parent = w.Make("Parent");
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
    Engine::SceneObject& child = w.Manager.CreateObject("Child", parent.GetSceneObject());
    // Given as a quaternion and measured in the parent's frame, so the parent's 90 degrees must
    // not enter the result.
    const glm::quat target = Engine::Euler({0.0f, 0.0f, 45.0f});
    w.Tweens.LocalRotate(child.GetTransform(), target, 0.5f);
    w.Tick(30);
    EXPECT_LT(AngleBetween(child.GetTransform().GetLocalRotation(), target), 0.01f);
    EXPECT_LT(AngleBetween(parent.GetRotation(), Engine::Euler({0.0f, 90.0f, 0.0f})), 0.01f);
}

// Positions of a shake, frame by frame, after seeding the shared random source.
std::vector<glm::vec3> ShakePath(uint64_t seed, glm::vec3 strength, bool fadeOut) {
    // Must come before the tween is made and played; with the same seed the run then repeats
    // exactly.
    Engine::Random::InitState(seed);
    World w;
    Engine::Transform& t = w.Make("T", {1.0f, 1.0f, 1.0f});
    w.Tweens.ShakePosition(t, 1.0f, strength, 12, 90.0f, fadeOut);
    std::vector<glm::vec3> path;
    // 60 frames cover the 1 s shake, so the last entry is the position after its end.
    for (int i = 0; i < 60; ++i) {
        w.Tick();
        path.push_back(t.GetPosition());
    }
    return path;
}

TEST(TweenPunchShake, ShakeIsDeterministicBoundedAndEndsWhereItStarted) {
    const glm::vec3 strength(0.5f, 0.25f, 0.0f);
    const std::vector<glm::vec3> a = ShakePath(7, strength, true);
    // Exact comparison of whole paths: the same seed must give the same floats, and the next line
    // asks that another seed does not.
    EXPECT_EQ(a, ShakePath(7, strength, true));
    EXPECT_NE(a, ShakePath(8, strength, true));
    float firstThird = 0.0f, lastThird = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const glm::vec3 offset = a[i] - glm::vec3(1.0f);
        // The strength limits each axis by itself, not the length of the offset.
        EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::abs(offset.y), strength.y + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f); // no strength, no movement
        // Largest offsets of the first 20 and the last 20 frames, compared below to see the
        // fading.
        if (i < 20) firstThird = std::max(firstThird, glm::length(offset));
        if (i >= 40) lastThird = std::max(lastThird, glm::length(offset));
    }
    EXPECT_GT(firstThird, 0.1f);
    EXPECT_LT(lastThird, firstThird * 0.5f); // fades out
    // Without fading the moves keep their size.
    const std::vector<glm::vec3> steady = ShakePath(7, strength, false);
    float steadyLate = 0.0f;
    for (std::size_t i = 40; i < 55; ++i)
        steadyLate = std::max(steadyLate, glm::length(steady[i] - glm::vec3(1.0f)));
    EXPECT_GT(steadyLate, lastThird);
    // Exact, so that repeated shakes cannot let an object drift.
    EXPECT_EQ(a.back(), glm::vec3(1.0f));
}

TEST(TweenPunchShake, PunchSwingsOutAndBackWithElasticityLimitingTheSwingBack) {
    // The two ends of the range: 0 does not swing past the start at all, 1 swings back strongly.
    for (float elasticity : {0.0f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        World w;
        Engine::Transform& t = w.Make("T", {0.0f, 1.0f, 0.0f});
        Engine::Transform& s = w.Make("S");
        w.Tweens.PunchPosition(t, {0.0f, 2.0f, 0.0f}, 1.0f, 6, elasticity);
        w.Tweens.PunchScale(s, glm::vec3(0.5f), 1.0f, 6, elasticity);
        // Both begin at the object's own height, 1.
        float highest = 1.0f, lowest = 1.0f;
        // One frame short of the end, so that the last tick can be checked by itself.
        for (int i = 0; i < 59; ++i) {
            w.Tick();
            highest = std::max(highest, t.GetLocalPosition().y);
            lowest = std::min(lowest, t.GetLocalPosition().y);
            EXPECT_EQ(t.GetLocalPosition().x, 0.0f);
        }
        // The punch is 2 up from y = 1: it must cover more than half of that, yet not pass 1 + 2 =
        // 3.
        EXPECT_GT(highest, 2.0f);
        EXPECT_LE(highest, 3.0f);
        if (elasticity == 0.0f)
            EXPECT_GE(lowest, 1.0f - 1e-5f);
        else
            EXPECT_LT(lowest, 0.5f);
        w.Tick();
        EXPECT_EQ(t.GetLocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(s.GetLocalScale(), glm::vec3(1.0f));
    }
}

struct DelayedCase {
    const char* Name;
    float Delay;
    bool Unscaled;
    float TimeScale;
    int Frame; // frame whose DelayedCalls phase runs the call
};

TEST(DelayedCalls, RunAfterTheirDelayInScaledOrUnscaledTime) {
    // At half speed 0.5 s of scaled time takes a full second of frames, 60, while the unscaled
    // call still comes at 30. "now" runs in the first frame and not inside DelayedCall itself.
    const DelayedCase cases[] = {
        {"now", 0.0f, false, 1.0f, 1},
        {"half second", 0.5f, false, 1.0f, 30},
        {"scaled at half speed", 0.5f, false, 0.5f, 60},
        {"unscaled at half speed", 0.5f, true, 0.5f, 30},
    };
    for (const DelayedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World w;
        w.Tweens.SetTimeScale(c.TimeScale);
        int calls = 0;
        Engine::Tween call = w.Tweens.DelayedCall(
            c.Delay, [&] { ++calls; }, c.Unscaled);
        EXPECT_EQ(w.Tweens.GetDelayedCallCount(), 1);
        w.Tick(c.Frame - 1);
        EXPECT_EQ(calls, 0);
        w.Tick();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(call.IsActive());
        // Another second shows that the call does not repeat.
        w.Tick(60);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(w.Tweens.GetDelayedCallCount(), 0);
    }
}

TEST(DelayedCalls, TimeScaleSlowsScaledTweensOnly) {
    World w;
    Engine::Transform& scaled = w.Make("Scaled");
    Engine::Transform& unscaled = w.Make("Unscaled");
    w.Tweens.SetTimeScale(0.5f);
    w.Tweens.Move(scaled, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    w.Tweens.Move(unscaled, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
    w.Tick(30);
    // 30 frames are 0.5 s, which the scale turns into 0.25 s for this tween; the unscaled one gets
    // the full 0.5 s.
    EXPECT_NEAR(scaled.GetPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled.GetPosition().x, 0.5f, 1e-4f);
}

TEST(TweenControl, PausedTweensHoldTheirValueAndGoOnWhenPlayed) {
    World w;
    Engine::Transform& t = w.Make("T");
    Engine::Tween tween = w.Tweens.Move(t, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    w.Tick(15);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // Half a second passes while paused and must not count: 15 frames before and 45 after make up
    // the whole second.
    w.Tick(30);
    EXPECT_NEAR(t.GetPosition().x, 0.25f, 1e-4f);
    tween.Play();
    w.Tick(45);
    EXPECT_EQ(t.GetPosition().x, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenControl, ManualUpdateDrivesAManagerWithoutALoop) {
    // No loop is attached, so time moves only through Update.
    Engine::TweenManager tweens;
    float value = 0.0f;
    Engine::Tween tween =
        tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_NEAR(tween.GetElapsed(), 0.25f, 1e-6f);
    // Oversteps the end, 0.25 + 1 against a duration of 1; the value must stop at 1 and not run
    // past it.
    tweens.Update(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    // Making a manager is enough to have it found as the current one.
    EXPECT_EQ(Engine::TweenManager::Current(), &tweens);
}

TEST(TweenControl, HandlesOfEndedTweensStayInertWhenTheirRecordIsReused) {
    World w;
    Engine::Transform& a = w.Make("A");
    Engine::Transform& b = w.Make("B");
    Engine::Tween old = w.Tweens.Move(a, {1.0f, 0.0f, 0.0f}, 0.1f);
    // The tween lasts 6 frames, so its record is free again after 10.
    w.Tick(10);
    ASSERT_FALSE(old.IsActive());
    const int pool = w.Tweens.GetPoolSize();
    Engine::Tween fresh = w.Tweens.Move(b, {1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(w.Tweens.GetPoolSize(), pool); // the record was reused
    // The old handle now refers to a record that serves another tween. Its calls must do nothing,
    // or they would kill or loop the move of B.
    old.Kill();
    old.SetLoops(5);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.GetDuration(), 1.0f);
    // A default handle has no tween behind it and can still be asked.
    EXPECT_FALSE(Engine::Tween().IsActive());
}

} // namespace
