/*
 * Plays animators frame by frame at 60 frames a second and compares the current state, its time
 * and the logged warnings with expected values. Each test builds its own World, gives an animator
 * a controller made from JSON text, sets parameters or calls Play, ticks the loop and reads the
 * state back. Parameters work through the transitions tested in the next Tick, while Play switches
 * at once, so the order of setters, ticks and reads is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "AnimTestSupport.h"
#include "platform/services/Log.h"

namespace {

using AnimTest::Controller;
using AnimTest::kFrame;
using AnimTest::World;
using Engine::Animator;

// --- conditions on each parameter kind ---

struct ConditionCase {
    const char* Name;
    std::string Parameters; // JSON array elements
    std::string Conditions; // JSON array elements
    // Runs between the first and the second frame, so the transitions of the second are the first
    // to see what it does.
    std::function<void(Animator&)> Set;
    bool Fires;
};
std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
    return out << c.Name;
}

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

// After the first frame A has to be playing still; then Set runs and one more frame decides. The
// defaults must therefore not satisfy the condition by themselves. FloatLess starts P at 1 for
// this reason: a start value of 0 is already less than 0.5 and would switch in the first frame.
TEST_P(AnimatorConditions, DecideWhetherTheTransitionFires) {
    const ConditionCase& c = GetParam();
    World w;
    Animator& a = w.MakeAnimator(Controller(R"({"kind": "animator", "parameters": [)" + c.Parameters + R"(],
        "layers": [{"name": "Base", "states": [{"name": "A", "length": 1, "loop": true},
                                               {"name": "B", "length": 1, "loop": true}],
                    "transitions": [{"from": "A", "to": "B", "conditions": [)" +
                                            c.Conditions + "]}]}]}"));
    w.Tick();
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("A")) << "nothing is set yet";
    c.Set(a);
    w.Tick();
    EXPECT_EQ(a.GetCurrentStateInfo().Name, c.Fires ? "B" : "A");
}

const std::string kBool = R"({"name": "P", "type": "bool"})";
const std::string kBoolOn = R"({"name": "P", "type": "bool", "default": true})";
const std::string kFloat = R"({"name": "P", "type": "float"})";
const std::string kFloatOne = R"({"name": "P", "type": "float", "default": 1})";
const std::string kInt = R"({"name": "P", "type": "int"})";
const std::string kIntNine = R"({"name": "P", "type": "int", "default": 9})";
const std::string kIntFive = R"({"name": "P", "type": "int", "default": 5})";
const std::string kTrigger = R"({"name": "P", "type": "trigger"})";
// The value is left out when empty, since the reader refuses one on a bool condition. Cond("less",
// "0.5") gives {"parameter": "P", "mode": "less", "value": 0.5}, and Cond("true") only the first
// two fields.
std::string Cond(const std::string& mode, const std::string& value = "") {
    return R"({"parameter": "P", "mode": ")" + mode + "\"" + (value.empty() ? "" : R"(, "value": )" + value) +
           "}";
}
void Nothing(Animator&) {}

// Comparisons are strict: at the threshold itself neither greater nor less fires. The float
// thresholds 0.5 and -0.5 are held exactly in binary, so those cases test true equality and not
// rounding. A trigger condition is written without a mode, and SetBool can set a trigger as
// SetTrigger does.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(ConditionCase{"BoolTrue", kBool, Cond("true"),
                                    [](Animator& a) { a.SetBool("P", true); }, true},
                      ConditionCase{"BoolTrueUnset", kBool, Cond("true"), Nothing, false},
                      ConditionCase{"BoolFalse", kBoolOn, Cond("false"),
                                    [](Animator& a) { a.SetBool("P", false); }, true},
                      ConditionCase{"BoolFalseWhileTrue", kBoolOn, Cond("false"), Nothing, false},
                      ConditionCase{"FloatGreater", kFloat, Cond("greater", "0.5"),
                                    [](Animator& a) { a.SetFloat("P", 0.51f); }, true},
                      ConditionCase{"FloatGreaterAtThreshold", kFloat, Cond("greater", "0.5"),
                                    [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
                      ConditionCase{"FloatLess", kFloatOne, Cond("less", "0.5"),
                                    [](Animator& a) { a.SetFloat("P", 0.49f); }, true},
                      ConditionCase{"FloatLessAtThreshold", kFloat, Cond("less", "-0.5"),
                                    [](Animator& a) { a.SetFloat("P", -0.5f); }, false},
                      ConditionCase{"IntEquals", kInt, Cond("equals", "3"),
                                    [](Animator& a) { a.SetInteger("P", 3); }, true},
                      ConditionCase{"IntEqualsOther", kInt, Cond("equals", "3"),
                                    [](Animator& a) { a.SetInteger("P", 4); }, false},
                      ConditionCase{"IntGreater", kInt, Cond("greater", "3"),
                                    [](Animator& a) { a.SetInteger("P", 4); }, true},
                      ConditionCase{"IntGreaterAtThreshold", kInt, Cond("greater", "3"),
                                    [](Animator& a) { a.SetInteger("P", 3); }, false},
                      ConditionCase{"IntLess", kIntNine, Cond("less", "3"),
                                    [](Animator& a) { a.SetInteger("P", 2); }, true},
                      ConditionCase{"IntLessAtThreshold", kIntNine, Cond("less", "3"),
                                    [](Animator& a) { a.SetInteger("P", 3); }, false},
                      ConditionCase{"IntNotEqual", kInt, Cond("notEqual", "0"),
                                    [](Animator& a) { a.SetInteger("P", -1); }, true},
                      ConditionCase{"IntNotEqualSame", kIntFive, Cond("notEqual", "5"),
                                    [](Animator& a) { a.SetInteger("P", 5); }, false},
                      ConditionCase{"TriggerSet", kTrigger, R"({"parameter": "P"})",
                                    [](Animator& a) { a.SetTrigger("P"); }, true},
                      ConditionCase{"TriggerSetThenReset", kTrigger, R"({"parameter": "P"})",
                                    [](Animator& a) {
                                        // No frame passes between the two calls, so the transition
                                        // does not get to see the trigger.
                                        a.SetTrigger("P");
                                        a.ResetTrigger("P");
                                    },
                                    false},
                      ConditionCase{"TriggerThroughSetBool", kTrigger, R"({"parameter": "P"})",
                                    [](Animator& a) { a.SetBool("P", true); }, true},
                      ConditionCase{"AllConditionsHold", kBool + R"(, {"name": "Q", "type": "int"})",
                                    Cond("true") + R"(, {"parameter": "Q", "mode": "equals", "value": 2})",
                                    [](Animator& a) {
                                        a.SetBool("P", true);
                                        a.SetInteger("Q", 2);
                                    },
                                    true},
                      ConditionCase{"OneConditionFails", kBool + R"(, {"name": "Q", "type": "int"})",
                                    Cond("true") + R"(, {"parameter": "Q", "mode": "equals", "value": 2})",
                                    [](Animator& a) { a.SetBool("P", true); }, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.Name); });

// --- exit times ---

struct ExitCase {
    const char* Name;
    bool Loop;
    double Length;   // seconds of the source state
    // Counted in lengths of the source and may exceed 1: 2.0 on a looping state of 0.5 s is
    // reached after two passes, at 1 s.
    double ExitTime; // normalised
    int SetAfter;    // frame after which the bool condition is set; -1: the transition has no condition
    int SwitchFrame; // the frame in which the target must start
};
std::ostream& operator<<(std::ostream& out, const ExitCase& c) {
    return out << c.Name;
}

class AnimatorExitTimes : public ::testing::TestWithParam<ExitCase> {};

// Plays up to the frame before the switch, checking A in each one, then takes one more frame in
// which B has to start. This catches a switch that comes early as well as one that comes late. The
// transition has no duration, so B is the current state within that same frame.
TEST_P(AnimatorExitTimes, SwitchInTheFrameThatReachesThem) {
    const ExitCase& c = GetParam();
    World w;
    const std::string condition =
        c.SetAfter < 0 ? "" : R"(, "conditions": [{"parameter": "Go", "mode": "true"}])";
    Animator& a = w.MakeAnimator(Controller(
        R"({"kind": "animator", "parameters": [{"name": "Go", "type": "bool"}], "layers": [{"name": "Base",
            "states": [{"name": "A", "length": )" +
        std::to_string(c.Length) + R"(, "loop": )" + (c.Loop ? "true" : "false") + R"(},
                       {"name": "B", "length": 1}],
            "transitions": [{"from": "A", "to": "B", "exitTime": )" +
        std::to_string(c.ExitTime) + condition + "}]}]}"));
    for (int frame = 1; frame < c.SwitchFrame; ++frame) {
        w.Tick();
        ASSERT_TRUE(a.GetCurrentStateInfo().IsName("A")) << "left A early, in frame " << frame;
        // Set after the frame's tick, so frame SetAfter + 1 is the first to see it. With -1 this
        // does not happen, as frames count from 1.
        if (frame == c.SetAfter) a.SetBool("Go", true);
    }
    w.Tick();
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("B"));
    // The frame's time past the exit point already belongs to the target.
    // Where the source left off: the last pass point at or before the frame's end on a loop, else the
    // exit time or, when the condition came later, the start of the frame.
    const double frameEnd = c.SwitchFrame * kFrame;
    // The 1e-9 keeps an exit point that falls on the frame's end from being rounded down to the
    // pass before. LoopWaitsForNextPass: 0.75 / 0.5 - 0.5 is 1, so the exit lies at (1 + 0.5) *
    // 0.5 = 0.75 s and B starts at 0. OneShotPastExitTime: the larger of 0.5 and 40 / 60 is 0.667
    // s, so B gets the whole of frame 41, 0.0167 s.
    const double sourceSeconds =
        (c.Loop && c.ExitTime < 1.0)
            ? (std::floor(frameEnd / c.Length - c.ExitTime + 1e-9) + c.ExitTime) * c.Length
            : std::max(c.ExitTime * c.Length, (c.SwitchFrame - 1) * kFrame);
    // B is 1 s long, so its normalised time equals the seconds it has played. For BetweenFrames
    // that is 17 / 60 - 0.275 = 0.0083.
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, frameEnd - sourceSeconds, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorExitTimes,
                         ::testing::Values(
                             // 0.5 s at 60 frames a second ends exactly in frame 30.
                             ExitCase{"EndOfOneShot", false, 0.5, 1.0, -1, 30},
                             ExitCase{"MiddleOfOneShot", false, 1.0, 0.5, -1, 30},
                             // 0.55 of 0.5 s is 0.275 s: reached in frame 17, 0.0083 s before its end.
                             ExitCase{"BetweenFrames", false, 0.5, 0.55, -1, 17},
                             ExitCase{"AfterTwoLoops", true, 0.5, 2.0, -1, 60},
                             // On a looping state the exit point comes round every pass: set at 0.67 s, the
                             // next 0.5-of-a-pass is at 0.75 s (frame 45), not the next frame.
                             ExitCase{"LoopWaitsForNextPass", true, 0.5, 0.5, 40, 45},
                             // A one-shot past its exit time stays ready: the condition alone decides.
                             ExitCase{"OneShotPastExitTime", false, 0.5, 1.0, 40, 41}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.Name);
                         });

// --- any state, triggers ---

const char* kAnyState = R"({"kind": "animator",
    "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Die", "type": "trigger"},
                   {"name": "Hurt", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
    "layers": [{"name": "Base",
        "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Walk", "length": 1, "loop": true},
                   {"name": "Death", "length": 2}, {"name": "Hit", "length": 1, "loop": true},
                   {"name": "Strike", "length": 0.5}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Die"}]},
            {"from": "*", "to": "Death", "conditions": [{"parameter": "Die"}]},
            {"from": "*", "to": "Hit", "conditions": [{"parameter": "Hurt", "mode": "true"}]},
            {"from": "Idle", "to": "Strike", "conditions": [{"parameter": "Attack"}]},
            {"from": "Strike", "to": "Idle", "conditions": [{"parameter": "Attack"}]}
        ]}]})";

// Die is set once in Idle and once in Walk. In the controller Walk -> Idle is written ahead of the
// transition to Death and tests the same trigger, so ending in Death shows that the authored order
// does not decide between the two kinds.
TEST(AnimatorAnyState, FiresFromEveryStateAndBeforeTheStatesOwn) {
    for (bool walking : {false, true}) {
        World w;
        Animator& a = w.MakeAnimator(Controller(kAnyState));
        a.SetBool("Walk", walking);
        w.Tick(3);
        ASSERT_EQ(a.GetCurrentStateInfo().Name, walking ? "Walk" : "Idle");
        a.SetTrigger("Die"); // Walk -> Idle also tests Die, but any-state transitions come first
        w.Tick();
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Death")) << "walking: " << walking;
        EXPECT_FALSE(a.GetBool("Die")) << "the transition consumed the trigger";
    }
}

// Hurt is a bool, which a transition does not consume, so the condition for Hit holds in all ten
// frames. By default the transition is passed over while Hit is playing; with canTransitionToSelf
// it enters Hit anew each time.
TEST(AnimatorAnyState, DoesNotRestartTheCurrentStateUnlessAllowed) {
    for (bool toSelf : {false, true}) {
        std::string json = kAnyState;
        if (toSelf) {
            // Has to match the text in kAnyState character for character: if it is not found, find
            // returns npos and replace throws std::out_of_range. The text ends just before the
            // transition's closing brace, so the added field lands inside it.
            const std::string from = R"("to": "Hit", "conditions": [{"parameter": "Hurt", "mode": "true"}])";
            json.replace(json.find(from), from.size(), from + R"(, "canTransitionToSelf": true)");
        }
        World w;
        Animator& a = w.MakeAnimator(Controller(json));
        a.SetBool("Hurt", true);
        w.Tick(10);
        ASSERT_TRUE(a.GetCurrentStateInfo().IsName("Hit"));
        // Restarted every frame, Hit never gets past one frame; otherwise it has played all 10 (the
        // frame it was entered in included: a transition without exit time hands over the whole frame).
        EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, toSelf ? kFrame : 10 * kFrame, 1e-5)
            << "toSelf: " << toSelf;
    }
}

TEST(AnimatorTriggers, StaySetUntilATransitionUsesThemAndAreConsumedByIt) {
    World w;
    Animator& a = w.MakeAnimator(Controller(kAnyState));
    a.SetBool("Walk", true);
    w.Tick();
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));
    // No transition out of Walk tests Attack: it waits.
    a.SetTrigger("Attack");
    w.Tick(5);
    EXPECT_TRUE(a.GetBool("Attack"));
    // Back in Idle, Idle -> Strike uses it; Strike -> Idle tests it too but must not see it again.
    a.SetBool("Walk", false);
    // Clearing the parameter does not lead back, because Walk -> Idle tests Die, so Play has to do
    // it. The parameter still has to be cleared, or Idle -> Walk would hold in the next frame
    // beside Idle -> Strike.
    a.Play("Idle", 0, 0.0f);
    w.Tick();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Strike"));
    EXPECT_FALSE(a.GetBool("Attack"));
    // If the trigger stayed set, the state would change in each frame. An odd number of frames
    // would then end in Idle and fail the check, while an even number would be back in Strike and
    // hide it.
    w.Tick(5);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Strike"));
    // A second trigger takes it back.
    a.SetTrigger("Attack");
    // Idle -> Strike tests Attack as well, so standing in Idle after this frame shows that one
    // trigger pays for one transition.
    w.Tick();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
}

// --- Play ---

const char* kTwoLayers = R"({"kind": "animator", "parameters": [],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1, "loop": true},
                                           {"name": "Run", "length": 0.5, "loop": true},
                                           {"name": "Fade", "length": 1}],
                "transitions": [{"from": "Idle", "to": "Fade", "exitTime": 0.5, "duration": 0.25}]},
               {"name": "Upper", "states": [{"name": "Rest", "length": 1}, {"name": "Wave", "length": 2}]}]})";

TEST(AnimatorPlay, StartsAtTheGivenTimeOrKeepsTheCurrentOne) {
    World w;
    Animator& a = w.MakeAnimator(Controller(kTwoLayers));
    a.Play("Run", 0, 0.5f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Run")) << "Play switches at once";
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).NormalizedTime, 0.5f);
    w.Tick(6); // 0.1 s of a 0.5 s state
    EXPECT_NEAR(a.GetCurrentStateInfo(0).NormalizedTime, 0.7, 1e-5);
    // Without a time, a state that is already playing goes on from where it is, while the explicit
    // 0 below restarts it.
    a.Play("Run"); // already playing: keeps its time
    EXPECT_NEAR(a.GetCurrentStateInfo(0).NormalizedTime, 0.7, 1e-5);
    a.Play("Run", 0, 0.0f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).NormalizedTime, 0.0f);
    a.Play("Wave"); // found on layer 1; another state starts from 0
    EXPECT_TRUE(a.GetCurrentStateInfo(1).IsName("Wave"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(1).NormalizedTime, 0.0f);
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Run")) << "the other layer is left alone";
    EXPECT_EQ(a.GetCurrentStateInfo(1).Length, 2.0f);
}

TEST(AnimatorPlay, CancelsACrossFade) {
    World w;
    Animator& a = w.MakeAnimator(Controller(kTwoLayers));
    w.Tick(31); // Idle reaches 0.5 in frame 30 and starts fading to Fade
    ASSERT_TRUE(a.IsInTransition(0));
    // During a fade the source stays the current state and the target is reported as the next one;
    // the target takes over when the fade ends.
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a.GetNextStateInfo(0).IsName("Fade"));
    a.Play("Run", 0);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Run"));
    EXPECT_TRUE(a.GetNextStateInfo(0).Name.empty());
}

TEST(AnimatorCrossFade, PlaysBothStatesForItsDurationThenTheTarget) {
    World w;
    Animator& a = w.MakeAnimator(Controller(kTwoLayers));
    // Idle is 1 s long, so its exit time of 0.5 falls on the end of frame 30. Fade gets no time
    // from that frame and counts its own from there.
    w.Tick(30);
    ASSERT_TRUE(a.IsInTransition(0)) << "starts in the frame Idle reaches its exit time";
    w.Tick(14); // 0.25 s is 15 frames
    ASSERT_TRUE(a.IsInTransition(0));
    EXPECT_NEAR(a.GetCurrentStateInfo(0).NormalizedTime, 44 * kFrame, 1e-5) << "the source plays on";
    EXPECT_NEAR(a.GetNextStateInfo(0).NormalizedTime, 14 * kFrame, 1e-5);
    w.Tick();
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentStateInfo(0).IsName("Fade"));
    // Fade becomes the current state with the time it gathered during the fade, 0.25, and does not
    // start again from 0.
    EXPECT_NEAR(a.GetCurrentStateInfo(0).NormalizedTime, 15 * kFrame, 1e-5);
}

// --- driving: enabled, speed, active ---

TEST(AnimatorDriving, AdvancesByFrameTimeTimesSpeedOnlyWhileOn) {
    World w;
    Animator& a = w.MakeAnimator(Controller(kTwoLayers));
    a.Play("Run", 0, 0.0f);
    w.Tick(6);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.2, 1e-5);
    a.enabled = false;
    w.Tick(30);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.2, 1e-5) << "a disabled animator stands still";
    a.enabled = true;
    a.Speed = 2.0f;
    // Three frames are 0.05 s. At speed 2 they count as 0.1 s, which is 0.2 of Run's 0.5 s, so 0.2
    // becomes 0.4.
    w.Tick(3);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.4, 1e-5);
    a.GetSceneObject().SetActive(false);
    w.Tick(30);
    // Switched on again before the read, so the check also shows that coming back neither resets
    // the time nor catches up on the 30 frames missed.
    a.GetSceneObject().SetActive(true);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.4, 1e-5) << "so does one on an inactive object";
    a.Speed = 0.0f;
    w.Tick(30);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.4, 1e-5);
}

TEST(AnimatorDriving, SpeedParameterScalesTheState) {
    World w;
    Animator& a = w.MakeAnimator(Controller(R"({"kind": "animator",
        "parameters": [{"name": "Tempo", "type": "float", "default": 1}],
        "layers": [{"name": "Base", "states": [{"name": "Run", "length": 1, "loop": true, "speed": 2,
                                                "speedParameter": "Tempo"}]}]})"));
    w.Tick(6);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.2, 1e-5);
    a.SetFloat("Tempo", 0.5f);
    w.Tick(6);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.3, 1e-5);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().Speed, 1.0f);
    a.SetFloat("Tempo", -3.0f); // never backwards
    w.Tick(6);
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, 0.3, 1e-5);
}

// --- misuse: warned once per animator and name ---

TEST(AnimatorWarnings, UnknownNamesAndWrongTypesWarnOncePerAnimatorAndName) {
    World w;
    auto controller = Controller(kAnyState);
    Animator& a = w.MakeAnimator(controller, "Orc");
    // Both animators share one controller, so warnings remembered per controller instead of per
    // animator would leave Goblin without its own.
    Animator& b = w.MakeAnimator(controller, "Goblin");
    Engine::Log::ScopedCapture log;
    // The misuse is repeated for ten frames, and Climb is used in three ways in each, yet a name
    // warns once: Climb, Jump, Walk and Fly make the four entries for Orc.
    for (int frame = 0; frame < 10; ++frame) {
        a.SetBool("Climb", true);
        a.SetFloat("Climb", 1.0f);
        EXPECT_FALSE(a.GetBool("Climb"));
        a.SetTrigger("Jump");
        a.SetFloat("Walk", 1.0f); // a bool
        a.Play("Fly");
        w.Tick();
    }
    EXPECT_EQ(log.Count("\"Climb\" does not exist"), 1);
    EXPECT_EQ(log.Count("\"Jump\" does not exist"), 1);
    EXPECT_EQ(log.Count("\"Walk\" is a bool, not a float"), 1);
    EXPECT_EQ(log.Count("no state \"Fly\""), 1);
    EXPECT_EQ(log.Count("Animator on \"Orc\" (controller \"anim/test.json\")"), 4);
    b.SetBool("Climb", true);
    EXPECT_EQ(log.Count("Animator on \"Goblin\""), 1) << "another animator warns for itself";
    EXPECT_EQ(static_cast<int>(log.Entries().size()), 5);
    // Had SetFloat turned the bool Walk on, Idle -> Walk would have fired.
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle")) << "the ignored calls changed nothing";
}

TEST(AnimatorWarnings, AnimatorWithoutControllerWarnsOnceAndReportsNothing) {
    World w;
    Animator& a = w.MakeAnimator(nullptr);
    Engine::Log::ScopedCapture log;
    a.SetTrigger("Attack");
    a.Play("Idle");
    w.Tick(3);
    EXPECT_EQ(log.Count("has no controller"), 1);
    EXPECT_TRUE(a.GetCurrentStateInfo().Name.empty());
    // A controller given later binds on first use, from its defaults.
    a.Controller = Controller(kAnyState);
    // The trigger set earlier is not carried over: if it were, Idle -> Strike would have fired on
    // Attack in this frame.
    w.Tick();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_NEAR(a.GetCurrentStateInfo().NormalizedTime, kFrame, 1e-5);
}

} // namespace
