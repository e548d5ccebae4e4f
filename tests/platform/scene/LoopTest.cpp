/*
 * Checks the order of the loop's phases, how many fixed steps a frame runs, and what time the
 * components see. Hooks and recording components write to a shared log while the World ticks, and
 * the tests compare the log or the step counts with sequences worked out by hand. Time comes
 * either from a fixed frame length, when Tick gets no argument, or from a measured delta passed
 * in. Time not used up by whole fixed steps carries over to the next frame, so the deltas of a
 * case have to be read in sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/scene/Time.h"

namespace {

using Engine::ClockConfig;
using Engine::LoopPhase;
using SceneTest::Callback;
using SceneTest::Recorder;
using SceneTest::World;

// The last argument caps the fixed steps of one frame, which matters only to cases with long
// deltas.
ClockConfig Config(double frame, double fixed, int maxSteps = 8) {
    ClockConfig config;
    config.FrameTime = frame;
    config.FixedDeltaTime = fixed;
    config.MaxFixedStepsPerFrame = maxSteps;
    return config;
}

void HookEveryPhase(World& w) {
    for (LoopPhase phase :
         {LoopPhase::Input, LoopPhase::Physics, LoopPhase::Contacts, LoopPhase::FixedUpdate,
          LoopPhase::Update, LoopPhase::Animators, LoopPhase::Routines, LoopPhase::Tweens,
          LoopPhase::DelayedCalls, LoopPhase::LateUpdate, LoopPhase::Destruction, LoopPhase::Render}) {
        // Hooks run after the phase's own work, so in the log a phase name closes the group of
        // events that belong to it. The phase is captured by value because the loop variable is
        // gone when the hook runs.
        w.FrameLoop.AddHook(phase, Engine::ToString(phase),
                            [&w, phase] { w.Log.Add(Engine::ToString(phase)); });
    }
}

// It waits before it logs, so starting it adds nothing to the log. The log is held by reference
// across suspensions and must outlive the routine.
Engine::Routine EveryFrame(SceneTest::EventLog& log) {
    for (;;) {
        co_await Engine::NextFrame();
        log.Add("Routine");
    }
}

TEST(LoopOrder, OneFrameRunsEveryPhaseInOrder) {
    World w(Config(0.02, 0.02)); // exactly one fixed step per frame
    Engine::SceneObject& o = w.Make("O");
    Recorder& r = w.Record(o, "C");
    Engine::SceneObject& doomed = w.Make("Doomed");
    // Frame callbacks are kept out of the log, so only the destruction events of D show up in the
    // expected text.
    w.Record(doomed, "D").RecordFrames = false;
    r.StartRoutine(EveryFrame(w.Log));
    struct Invoker : Engine::Component {
        SceneTest::EventLog* Log = nullptr;
        void DeclareMethods(Engine::MethodTable& t) override { t.Add("Ping", &Invoker::Ping); }
        void Ping() {
            Log->Add("Invoke");
            // Rescheduling with no delay must not run again in the same phase, or the frame would
            // never end; the expected log has exactly one Invoke.
            Invoke("Ping", 0.0f);
        }
    };
    Invoker& invoker = o.AddComponent<Invoker>();
    // Has to be set before the first Tick, since Ping writes through this pointer.
    invoker.Log = &w.Log;
    invoker.Invoke("Ping", 0.0f);
    HookEveryPhase(w);
    w.Tick(); // the first frame also runs the Starts
    w.Log.Take();

    // Installed only after the first frame, so that the destruction falls into the frame being
    // compared.
    r.Do[Callback::Update] = [&](Recorder&) { Engine::Destroy(doomed); };
    w.Tick();
    EXPECT_EQ(
        w.Log.Take(),
        "Input Physics Contacts C.FixedUpdate FixedUpdate C.Update Update Animators Routine Routines Tweens "
        "Invoke DelayedCalls C.LateUpdate LateUpdate D.OnDisable D.OnDestroy Destruction Render");
}

TEST(LoopOrder, FixedStepPhasesRepeatPerStepAndHooksKeepRegistrationOrder) {
    World w(Config(0.05, 0.02)); // 2 steps, then 3, then 2 ...
    for (const char* name : {"first", "second", "third"}) {
        w.FrameLoop.AddHook(LoopPhase::Physics, name, [&w, name] { w.Log.Add(name); });
    }
    // The returned number is the key for removing the hook; the hooks around it keep their order.
    const int removed = w.FrameLoop.AddHook(LoopPhase::Physics, "removed", [&w] { w.Log.Add("removed"); });
    w.FrameLoop.RemoveHook(removed);
    w.FrameLoop.AddHook(LoopPhase::Contacts, "contacts", [&w] { w.Log.Add("contacts"); });
    w.Tick();
    // Each step finishes Physics and Contacts before the next step begins, so the two phases
    // alternate and are not grouped by phase.
    EXPECT_EQ(w.Log.Take(), "first second third contacts first second third contacts");
    EXPECT_EQ(w.FrameLoop.GetLastFixedStepCount(), 2);
}

TEST(LoopOrder, HookAddedDuringItsPhaseRunsFromTheNextFrame) {
    World w;
    bool added = false;
    w.FrameLoop.AddHook(LoopPhase::Update, "adder", [&] {
        w.Log.Add("adder");
        if (!added) {
            added = true;
            // This adds to the phase that is running at that moment; the new hook must wait, so
            // the first frame logs only the adder.
            w.FrameLoop.AddHook(LoopPhase::Update, "late", [&] { w.Log.Add("late"); });
        }
    });
    w.Tick();
    EXPECT_EQ(w.Log.Take(), "adder");
    w.Tick();
    EXPECT_EQ(w.Log.Take(), "adder late");
}

// Has to differ from the real deltas in the tables, which include a negative one (-5.0).
constexpr double kHeadless = -1000.0; // marks a headless Tick() among measured deltas

struct StepCase {
    const char* Name;
    ClockConfig Clock;
    std::vector<double> Deltas; // measured deltas, or kHeadless
    // Expected step count per frame, one entry for each delta.
    std::vector<int> Steps;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.Name;
}

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, AccumulatorRunsTheExpectedStepsPerFrame) {
    const StepCase& c = GetParam();
    World w(c.Clock);
    std::vector<int> steps;
    for (double delta : c.Deltas) {
        // Exact comparison works because the marker is copied from the table and never computed.
        if (delta == kHeadless) {
            w.FrameLoop.Tick();
        } else {
            w.FrameLoop.Tick(delta);
        }
        steps.push_back(w.FrameLoop.GetLastFixedStepCount());
    }
    EXPECT_EQ(steps, c.Steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedSteps,
    ::testing::Values(
        // 1/60 s frames, 0.02 s steps: the first frame runs none, then one per frame; 6 frames = 5 steps.
        StepCase{"SixtyHertz",
                 Config(1.0 / 60.0, 0.02),
                 {kHeadless, kHeadless, kHeadless, kHeadless, kHeadless, kHeadless, kHeadless},
                 {0, 1, 1, 1, 1, 1, 0}},
        StepCase{"EqualLengths", Config(0.02, 0.02), {kHeadless, kHeadless, kHeadless}, {1, 1, 1}},
        StepCase{"SeveralPerFrame",
                 Config(0.05, 0.02),
                 {kHeadless, kHeadless, kHeadless, kHeadless},
                 {2, 3, 2, 3}},
        // Window mode: measured deltas; a stall beyond the cap drops the excess instead of catching up.
        StepCase{"MeasuredWithStall",
                 Config(1.0 / 60.0, 0.02, 4),
                 {0.03, 0.01, 0.2, 0.0, 0.019, 0.001},
                 {1, 1, 4, 0, 0, 1}},
        StepCase{
            "NegativeAndHugeDeltasAreClamped", Config(1.0 / 60.0, 0.1, 100), {-5.0, 10.0, 0.05}, {0, 3, 0}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.Name; });

TEST(LoopTime, FrameAndFixedStepTimesAsComponentsSeeThem) {
    World w(Config(0.05, 0.02));
    Recorder& r = w.Record(w.Make("O"), "A");
    r.RecordFrames = false;
    std::vector<std::string> seen;
    auto note = [&](const char* where) {
        char text[96];
        std::snprintf(text, sizeof text, "%s:%d:%.3f:%.3f", where, Engine::Time::FrameCount(),
                      Engine::Time::Time(), Engine::Time::DeltaTime());
        seen.emplace_back(text);
    };
    r.Do[Callback::FixedUpdate] = [&](Recorder&) { note("F"); };
    r.Do[Callback::Update] = [&](Recorder&) { note("U"); };
    w.Tick(2);
    // Inside a fixed step the time and delta are those of the step; in Update they are those of
    // the frame. Frame 1 leaves 0.01 s over, so frame 2 fits three steps and its last one ends
    // level with the frame at 0.100.
    EXPECT_EQ(seen, (std::vector<std::string>{"F:1:0.020:0.020", "F:1:0.040:0.020", "U:1:0.050:0.050",
                                              "F:2:0.060:0.020", "F:2:0.080:0.020", "F:2:0.100:0.020",
                                              "U:2:0.100:0.050"}));
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(Engine::Time::InFixedStep());
}

TEST(LoopTime, HeadlessTimeIsExactFramesTimesFrameTime) {
    World w; // 1/60 s
    w.Tick(600);
    EXPECT_EQ(Engine::Time::FrameCount(), 600);
    // 600 / 60 = 10 s; the tight tolerance leaves no room for error built up by adding
    // single-precision frame times.
    EXPECT_NEAR(Engine::Time::TimeAsDouble(), 10.0, 1e-9);
    EXPECT_NEAR(Engine::Time::DeltaTime(), 1.0f / 60.0f, 1e-7f);
}

TEST(LoopTime, TheLoopsClockIsBoundOnlyWhileItLives) {
    Engine::SceneManager manager;
    {
        Engine::Loop loop(manager);
        loop.Tick();
        EXPECT_EQ(&Engine::Time::CurrentClock(), &loop.GetClock());
        EXPECT_EQ(Engine::Time::FrameCount(), 1);
    }
    // With the loop gone, the static accessors must fall back to zero and not read the destroyed
    // clock.
    EXPECT_EQ(Engine::Time::FrameCount(), 0);
    EXPECT_EQ(Engine::Time::Time(), 0.0f);
}

} // namespace
