/*
 * Checks that an animator calls the methods named by a state's events in the right frame, in the
 * right order and the right number of times. A test builds a controller from inline JSON, adds
 * EventReceiver components to the animator's object, ticks the world and compares the recorded
 * calls with expected frame numbers. The parameterised test computes those numbers with DueFrames,
 * while the others spell them out. Frames count from 1 in a new World, so receivers have to be
 * added before the first tick to see a start event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/services/Log.h"

namespace {

using AnimTest::Controller;
using AnimTest::EventReceiver;
using AnimTest::kFrame;
using AnimTest::World;
using Engine::Animator;

// One state with events at its start, middle and end.
std::string OneState(bool loop, double length) {
    // The end event is listed before the start, so firing in list order would fail the order check
    // in FireOncePerPassAtTheirTime.
    return R"({"kind": "animator", "layers": [{"name": "Base", "states": [{"name": "Attack", "length": )" +
           std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") + R"(,
        "events": [{"time": 1, "method": "OnEnd"}, {"time": 0, "method": "OnStart"},
                   {"time": 0.5, "method": "OnMiddle"}]}]}]})";
}

// The frames in which an event at normalised time q is due within `frames` frames: pass k reaches it
// at (k + q) × length seconds, in the first frame that ends at or after that; time 0 counts in the
// first frame.
std::vector<int> DueFrames(double q, double length, bool loop, int frames) {
    std::vector<int> due;
    // The loop has no bound of its own: it ends at the first pass due after `frames`, or after
    // pass 0 for a one-shot. A looping case therefore needs a length above zero, or the frame
    // number would never grow.
    for (int pass = 0;; ++pass) {
        // The 1e-6 keeps a quotient that rounding left just above a whole number from moving to
        // the next frame. With length 0.5, pass 1 and q 0.5, the event is due at 0.75 s, which is
        // frame 45. Pass 0 with q 0 gives 0, which max raises to 1.
        const int frame = std::max(1, static_cast<int>(std::ceil((pass + q) * length / kFrame - 1e-6)));
        if (frame > frames) break;
        due.push_back(frame);
        if (!loop) break;
    }
    return due;
}

struct PassCase {
    const char* Name;
    bool Loop;
    double Length;
    int Frames;
};
// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const PassCase& c) {
    return out << c.Name;
}

class ClipEventPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(ClipEventPasses, FireOncePerPassAtTheirTime) {
    const PassCase& c = GetParam();
    World w;
    Animator& a = w.MakeAnimator(Controller(OneState(c.Loop, c.Length)));
    auto& receiver = a.GetSceneObject().AddComponent<EventReceiver>();
    w.Tick(c.Frames);
    // The end of one pass and the start of the next share a frame. In LoopSixPasses the starts are
    // due in frames 1, 30, 60 and so on up to 180, seven in all, against six ends.
    EXPECT_EQ(receiver.FramesOf("OnStart"), DueFrames(0.0, c.Length, c.Loop, c.Frames));
    EXPECT_EQ(receiver.FramesOf("OnMiddle"), DueFrames(0.5, c.Length, c.Loop, c.Frames));
    EXPECT_EQ(receiver.FramesOf("OnEnd"), DueFrames(1.0, c.Length, c.Loop, c.Frames));
    // In time order, even when a frame spans several passes: where one pass ends and the next
    // begins, the end comes first.
    const char* cycle[] = {"OnStart", "OnMiddle", "OnEnd"};
    // The index modulo 3 works because a pass adds its three calls in cycle order and only the
    // last pass can be cut short by the end of the run.
    for (std::size_t i = 0; i < receiver.Calls.size(); ++i) {
        EXPECT_EQ(receiver.Calls[i].Method, cycle[i % 3]) << "call " << i;
    }
}

// In the last case a pass takes 0.6 of a frame, so starts are due in frames 1, 1, 2, 2, 3 and 3. A
// frame number repeats when one tick covers two starts, and both calls must arrive.
INSTANTIATE_TEST_SUITE_P(Cases, ClipEventPasses,
                         ::testing::Values(PassCase{"OneShotHeldPastItsEnd", false, 0.5, 90},
                                           PassCase{"LoopSixPasses", true, 0.5, 180},
                                           PassCase{"LoopOfEighteenFrames", true, 0.3, 200},
                                           PassCase{"LoopShorterThanAFrame", true, 0.01, 3}),
                         [](const ::testing::TestParamInfo<PassCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(ClipEvents, SourceEndsBeforeTheTargetStartsInTheSameFrame) {
    World w;
    Animator& a = w.MakeAnimator(Controller(R"({"kind": "animator", "layers": [{"name": "Base",
        "states": [{"name": "Attack", "length": 0.5, "events": [{"time": 1, "method": "OnEnd"}]},
                   {"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0, "method": "OnStart"}]}],
        "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 1}]}]})"));
    auto& receiver = a.GetSceneObject().AddComponent<EventReceiver>();
    // Attack reaches its end at 0.5 s, frame 30, where the exit time of 1 also starts Idle. Idle
    // lasts 60 frames, so its second pass begins in frame 90, the last one run.
    w.Tick(90);
    // The indexing below needs three entries, so a wrong count has to end the test here.
    ASSERT_EQ(receiver.Calls.size(), 3u);
    EXPECT_EQ(receiver.Calls[0].Method + "@" + std::to_string(receiver.Calls[0].Frame), "OnEnd@30");
    EXPECT_EQ(receiver.Calls[1].Method + "@" + std::to_string(receiver.Calls[1].Frame), "OnStart@30");
    EXPECT_EQ(receiver.Calls[2].Method + "@" + std::to_string(receiver.Calls[2].Frame), "OnStart@90");
}

TEST(ClipEvents, PlayFromATimeFiresWhatIsAtOrAfterIt) {
    World w;
    Animator& a = w.MakeAnimator(Controller(OneState(false, 0.5)));
    auto& receiver = a.GetSceneObject().AddComponent<EventReceiver>();
    // The third argument is a normalised time: playback begins at 0.25 s, exactly on the middle
    // event, which still counts. The remaining 0.25 s put the end in frame 15.
    a.Play("Attack", 0, 0.5f);
    w.Tick(40);
    EXPECT_TRUE(receiver.FramesOf("OnStart").empty());
    EXPECT_EQ(receiver.FramesOf("OnMiddle"), std::vector<int>{1});
    EXPECT_EQ(receiver.FramesOf("OnEnd"), std::vector<int>{15});
    // Played again from the start, the one-shot's events come again.
    a.Play("Attack", 0, 0.0f);
    // Forty frames have passed, so the replayed start lands in frame 41 and its end 30 frames into
    // the new pass, in frame 70.
    w.Tick(30);
    EXPECT_EQ(receiver.FramesOf("OnStart"), std::vector<int>{41});
    EXPECT_EQ(receiver.FramesOf("OnEnd"), (std::vector<int>{15, 70}));
}

TEST(ClipEvents, ReachEveryComponentOfTheObjectThatListsTheMethod) {
    World w;
    Animator& a = w.MakeAnimator(Controller(OneState(false, 0.5)));
    auto& first = a.GetSceneObject().AddComponent<EventReceiver>();
    auto& second = a.GetSceneObject().AddComponent<EventReceiver>();
    second.enabled = false; // events reach disabled components too, as messages do
    // This receiver sits on another object of the same world and must hear nothing.
    auto& elsewhere = w.Manager.CreateObject("Other").AddComponent<EventReceiver>();
    w.Tick(30);
    EXPECT_EQ(first.Calls.size(), 3u);
    EXPECT_EQ(second.Calls.size(), 3u);
    EXPECT_TRUE(elsewhere.Calls.empty());
}

TEST(ClipEvents, AHandlerMayReplayTheState) {
    World w;
    Animator& a = w.MakeAnimator(Controller(OneState(false, 0.5)));
    auto& receiver = a.GetSceneObject().AddComponent<EventReceiver>();
    // Play is called from inside an event handler. The replay asked for in frame 30 begins with
    // frame 31, so the next end comes in frame 60, and the start it asks for then lies beyond the
    // run.
    receiver.Then = [&a](const std::string& method) {
        if (method == "OnEnd") a.Play("Attack", 0, 0.0f);
    };
    w.Tick(60);
    EXPECT_EQ(receiver.FramesOf("OnStart"), (std::vector<int>{1, 31}));
    EXPECT_EQ(receiver.FramesOf("OnEnd"), (std::vector<int>{30, 60}));
}

TEST(ClipEvents, ADisabledAnimatorSendsNothing) {
    World w;
    Animator& a = w.MakeAnimator(Controller(OneState(true, 0.5)));
    auto& receiver = a.GetSceneObject().AddComponent<EventReceiver>();
    w.Tick(10);
    a.enabled = false;
    // These 60 frames would hold two whole passes if the animator's time kept running. The time
    // stands still instead, so nothing is caught up after enabling.
    w.Tick(60);
    EXPECT_EQ(receiver.Calls.size(), 1u) << "only the start, before it was disabled";
    a.enabled = true;
    w.Tick(5); // back at 10 frames into the pass: the middle comes 5 frames later
    EXPECT_EQ(receiver.FramesOf("OnMiddle"), std::vector<int>{75});
}

TEST(ClipEvents, WithoutAReceiverWarnOnce) {
    World w;
    Animator& a = w.MakeAnimator(Controller(OneState(true, 0.5)), "Archer");
    // The capture has to exist before the ticks, as the warnings are logged during them.
    Engine::Log::ScopedCapture log;
    w.Tick(120); // four passes
    EXPECT_EQ(log.Count("clip event \"OnMiddle\" of state \"Attack\" reached no component"), 1);
    EXPECT_EQ(log.Count("Animator on \"Archer\""), 3) << "one warning per method";
    // Two seconds of a 0.5 s loop give 4.0, so the normalised time counts finished passes and does
    // not wrap to 0.
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 4.0, 1e-5);
}

} // namespace
