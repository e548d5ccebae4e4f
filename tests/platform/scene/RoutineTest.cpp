/*
 * Runs coroutine routines in a small test world, where each Tick is one frame, and checks in which
 * frame a routine resumes, what stops it and when its coroutine frame is freed. The coroutines
 * report through references to locals of the test: frame numbers, log lines or counters, which the
 * test reads after ticking. A routine started before the first Tick runs up to its first wait at
 * frame 0 and resumes from frame 1 on. One started from an Update hook can be resumed later in
 * that same frame, but only if its wait is already over.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/scene/Time.h"
#include "platform/services/Log.h"

namespace {

using Engine::NextFrame;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::WaitForSeconds;
using SceneTest::Callback;
using SceneTest::Recorder;
using SceneTest::World;

// Counts live coroutine frames through a local object's lifetime.
struct FrameGuard {
    explicit FrameGuard(int& live) : Live(live) { ++Live; }
    ~FrameGuard() { --Live; }
    // Refers to the test's own counter, which must therefore outlive the coroutine frame that
    // holds the guard.
    int& Live;
};

// Leaves two entries: the frame of the start and the frame in which the wait ended.
Routine WaitThenMark(float seconds, std::vector<int>& frames) {
    frames.push_back(Engine::Time::FrameCount());
    co_await WaitForSeconds(seconds);
    frames.push_back(Engine::Time::FrameCount());
}

struct WaitCase {
    float Seconds;
    int FramesLater; // at 1/60 s frames, started in Update
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.Seconds << " s";
}

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, WaitForSecondsEndsInTheFirstFrameThatReachesTheTime) {
    const WaitCase& c = GetParam();
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    r.RecordFrames = false;
    std::vector<int> frames;
    r.Do[Callback::Update] = [&](Recorder& self) {
        // The routine pushes its first entry before StartRoutine returns, so the empty check
        // starts it in the first Update and never again.
        if (frames.empty()) self.StartRoutine(WaitThenMark(c.Seconds, frames));
    };
    // 120 frames of 1/60 s are 2 s, twice the longest wait in the cases.
    w.Tick(120);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], 1) << "the body runs at once, up to its first wait";
    EXPECT_EQ(frames[1] - frames[0], c.FramesLater);
}

// The wait ends in the first whole frame at or past the time: 0.89 s * 60 = 53.4, so 54 frames.
// Zero seconds gives 0, because the routine is resumed after Update in the frame that started it.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineWaits,
                         ::testing::Values(WaitCase{0.0f, 0}, WaitCase{1.0f / 60.0f, 1}, WaitCase{0.1f, 6},
                                           WaitCase{0.5f, 30}, WaitCase{0.89f, 54}, WaitCase{1.0f, 60}));

// Waits before each push, so the frame in which it starts is not in the list.
Routine Ticker(std::vector<int>& frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        frames.push_back(Engine::Time::FrameCount());
    }
}

TEST(Routines, NextFrameResumesOncePerFrameAfterUpdate) {
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    std::vector<int> frames;
    r.Do[Callback::Update] = [&](Recorder& self) {
        // True in just one Update, so one Ticker starts. Its three waits end in frames 3, 4 and 5;
        // the ticks up to 8 would reveal a resume too many.
        if (Engine::Time::FrameCount() == 2) self.StartRoutine(Ticker(frames, 3));
    };
    w.Tick(8);
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 5}));
}

TEST(Routines, RoutineStartedInsideARoutineWaitsForTheNextPass) {
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    std::vector<int> inner;
    // The state comes in as parameters, not captures: captures live in the lambda object, while
    // parameters are kept in the coroutine frame across waits.
    auto outer = [](Recorder& self, std::vector<int>& frames) -> Routine {
        co_await NextFrame();
        self.StartRoutine(Ticker(frames, 1));
    };
    // Starts at frame 0 and resumes in frame 1, where it starts the Ticker. That one is not
    // resumed in the same pass, so it records frame 2.
    r.StartRoutine(outer(r, inner));
    w.Tick(4);
    EXPECT_EQ(inner, (std::vector<int>{2}));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame();
    log.push_back("child end " + std::to_string(Engine::Time::FrameCount()));
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // The child runs at once up to its own wait. When it ends, the parent goes on in that same
    // frame, without a frame lost in between.
    co_await Child(log);
    log.push_back("parent after child " + std::to_string(Engine::Time::FrameCount()));
    co_await Child(log);
    log.push_back("parent end " + std::to_string(Engine::Time::FrameCount()));
}

TEST(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    std::vector<std::string> log;
    const RoutineHandle h = r.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // The two child waits end in frames 1 and 2; the third tick shows that nothing is logged after
    // the end.
    w.Tick(3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent start", "child start", "child end 1", "parent after child 1",
                                        "child start", "child end 2", "parent end 2"}));
    EXPECT_FALSE(r.IsRoutineRunning(h));
}

Routine Forever(int& live, int& resumes) {
    // The loop never exits, so this local is destroyed, and live drops, only when the suspended
    // coroutine frame itself is destroyed.
    FrameGuard guard(live);
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

struct StopCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the cases cannot capture and get all they need
    // as arguments.
    void (*Act)(World&, Recorder&, RoutineHandle);
    bool Stops;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.Name;
}

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, OwnerStateDecidesWhetherARoutineGoesOn) {
    const StopCase& c = GetParam();
    int live = 0, resumes = 0; // declared before the world: frames still running at the end use them
    World w;
    // The parent exists for the case that deactivates it and leaves the routine's own object
    // alone.
    Engine::SceneObject& parent = w.Make("P");
    Recorder& r = w.Record(w.Make("O", &parent), "A");
    const RoutineHandle h = r.StartRoutine(Forever(live, resumes));
    w.Tick();
    ASSERT_EQ(resumes, 1);
    c.Act(w, r, h);
    // One resume came before the action. Two more ticks bring the count to 3 if the routine goes
    // on, and leave it at 1 if it was stopped.
    w.Tick(2);
    EXPECT_EQ(live, c.Stops ? 0 : 1) << "a stopped routine's frame (and its locals) is freed";
    EXPECT_EQ(resumes, c.Stops ? 1 : 3);
    EXPECT_EQ(w.Manager.GetRoutines().GetRunningCount(), c.Stops ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(
        StopCase{"StopRoutine", [](World&, Recorder& r, RoutineHandle h) { r.StopRoutine(h); }, true},
        StopCase{"StopAllRoutines", [](World&, Recorder& r, RoutineHandle) { r.StopAllRoutines(); }, true},
        StopCase{"ObjectDeactivated",
                 [](World&, Recorder& r, RoutineHandle) { r.GetSceneObject().SetActive(false); }, true},
        StopCase{"ParentDeactivated",
                 [](World&, Recorder& r, RoutineHandle) { r.GetSceneObject().GetParent()->SetActive(false); },
                 true},
        StopCase{"ComponentDestroyed", [](World&, Recorder& r, RoutineHandle) { Engine::Destroy(r); }, true},
        StopCase{"ObjectDestroyed",
                 [](World&, Recorder& r, RoutineHandle) { Engine::Destroy(r.GetSceneObject()); }, true},
        StopCase{"ComponentDisabledKeepsRunning",
                 [](World&, Recorder& r, RoutineHandle) { r.enabled = false; }, false},
        StopCase{"StoppingAnotherHandleChangesNothing",
                 [](World&, Recorder& r, RoutineHandle h) {
                     // Same Id but another Gen: both must match for a handle to name the running
                     // routine.
                     r.StopRoutine({h.Id, h.Gen + 1});
                 },
                 false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.Name; });

TEST(Routines, DestroyedThisFrameIsNotResumedBeforeItGoes) {
    int live = 0, resumes = 0;
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    r.StartRoutine(Forever(live, resumes));
    // Destroy is called in Update, before routines are resumed in that frame. The routine must be
    // skipped there, and its frame freed by the end of the Tick.
    r.Do[Callback::Update] = [](Recorder& self) { Engine::Destroy(self.GetSceneObject()); };
    w.Tick();
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(live, 0);
}

TEST(Routines, ARoutineCanStopItself) {
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    int after = 0;
    auto selfStopping = [](Recorder& self, int& afterStop) -> Routine {
        co_await NextFrame();
        // A running coroutine cannot be cut off in the middle, so the stop shows at its next wait:
        // the first increment happens, the second does not.
        self.StopAllRoutines();
        ++afterStop; // runs on until the next wait
        co_await NextFrame();
        ++afterStop;
    };
    const RoutineHandle h = r.StartRoutine(selfStopping(r, after));
    w.Tick(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(r.IsRoutineRunning(h));
}

TEST(Routines, WaitUntilChecksItsConditionEachFrame) {
    World w;
    Recorder& r = w.Record(w.Make("O"), "A");
    bool open = false;
    // Zero means not resumed yet, since the first Tick is already frame 1.
    int doneAt = 0;
    auto waiter = [](bool& flag, int& frame) -> Routine {
        co_await Engine::WaitUntil([&flag] { return flag; });
        frame = Engine::Time::FrameCount();
    };
    r.StartRoutine(waiter(open, doneAt));
    w.Tick(3);
    EXPECT_EQ(doneAt, 0);
    // Set between ticks, after three checks that found it false, so the check in frame 4 is the
    // first to pass.
    open = true;
    w.Tick();
    EXPECT_EQ(doneAt, 4);
}

TEST(Routines, RefusedOnInactiveObjectsAndStoppedByExceptions) {
    int live = 0, resumes = 0;
    World w;
    Engine::SceneObject& o = w.Make("Sleeper");
    Recorder& r = w.Record(o, "A");
    o.SetActive(false);
    {
        Engine::Log::ScopedCapture capture;
        // The start is refused with a null handle and one log message that names the object.
        EXPECT_TRUE(r.StartRoutine(Forever(live, resumes)).IsNull());
        EXPECT_EQ(capture.Count("Sleeper"), 1);
    }
    EXPECT_EQ(live, 0) << "a refused routine is freed without running";
    o.SetActive(true);
    auto thrower = []() -> Routine {
        // Waiting first makes the exception come up inside a Tick and not inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    const RoutineHandle h = r.StartRoutine(thrower());
    Engine::Log::ScopedCapture capture;
    // The throw happens in the first tick; the second shows that the routine is neither resumed
    // nor logged again.
    w.Tick(2);
    EXPECT_EQ(capture.Count("boom"), 1);
    EXPECT_FALSE(r.IsRoutineRunning(h));
}

} // namespace
