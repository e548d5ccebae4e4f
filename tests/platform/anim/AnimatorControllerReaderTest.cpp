/*
 * Parses animator controllers from JSON text and checks both outcomes: a valid document with its
 * names resolved to indices, and refused documents whose errors name the place and the problem.
 * The valid one goes through AnimTest::Controller, which turns parse errors into a test failure;
 * the refused ones call ParseAnimatorController directly so that the collected errors can be
 * searched. Most refused documents are put together by Doc and Transition from shared valid
 * pieces, so that the piece under test is the wrong one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AnimTestSupport.h"

namespace {

using Engine::AnimatorConditionMode;
using Engine::AnimatorController;
using Engine::AnimatorParameterType;
using Engine::ContentErrors;
using Engine::ParseAnimatorController;

// The expectations look names up with FindParameter and FindState and compare the indices the
// reader stored, so they do not depend on how it numbers parameters and states.
TEST(AnimatorControllerReader, ReadsAndResolvesAWholeController) {
    auto controller = AnimTest::Controller(R"({
        "kind": "animator",
        "parameters": [
            {"name": "Attack", "type": "trigger"},
            {"name": "Run", "type": "float", "default": 1.5},
            {"name": "Climb", "type": "bool", "default": true},
            {"name": "Level", "type": "int", "default": -3}
        ],
        "layers": [
            {"name": "Base", "defaultState": "Run",
             "states": [
                {"name": "Idle", "length": 1, "loop": true},
                {"name": "Run", "length": 0.5, "loop": true, "speed": 2, "speedParameter": "Run"},
                {"name": "Hit", "length": 0.8,
                 "events": [{"time": 0.9, "method": "OnEnd"}, {"time": 0.1, "method": "OnStart"},
                            {"time": 0.9, "method": "OnMiddle"}]}
             ],
             "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Level", "mode": "notEqual", "value": 2}]},
                {"from": "*", "to": "Hit", "conditions": [{"parameter": "Attack"}], "canTransitionToSelf": true},
                {"from": "Hit", "to": "Idle", "exitTime": 1, "duration": 0.25}
             ]},
            {"name": "Upper", "states": [{"name": "Aim", "length": 2}]}
        ]
    })");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetName(), "anim/test.json");

    ASSERT_EQ(controller->GetParameterCount(), 4);
    // Float, bool and int defaults share one numeric field: the bool true reads back as 1.0 and
    // the int -3 as -3.0.
    EXPECT_EQ(controller->GetParameter(controller->FindParameter("Run")).Default, 1.5);
    EXPECT_EQ(controller->GetParameter(controller->FindParameter("Climb")).Default, 1.0);
    EXPECT_EQ(controller->GetParameter(controller->FindParameter("Level")).Default, -3.0);
    EXPECT_EQ(controller->GetParameter(controller->FindParameter("Attack")).Type,
              AnimatorParameterType::Trigger);

    ASSERT_EQ(controller->GetLayerCount(), 2);
    const AnimatorController::Layer& base = controller->GetLayer(0);
    EXPECT_EQ(base.DefaultState, controller->FindState(0, "Run"));
    EXPECT_EQ(controller->GetLayer(1).DefaultState, 0) << "without defaultState the first state plays";
    const AnimatorController::State& run =
        base.States[static_cast<std::size_t>(controller->FindState(0, "Run"))];
    // The state Run names a parameter that is also called Run; states and parameters are looked up
    // separately, so the names do not clash.
    EXPECT_EQ(run.SpeedParameter, controller->FindParameter("Run"));
    EXPECT_EQ(run.Speed, 2.0);

    // Any-state transitions are listed apart; a state lists only its own.
    ASSERT_EQ(base.AnyStateTransitions.size(), 1u);
    // AnyStateTransitions holds positions in the layer's Transitions list, not the transitions
    // themselves, so its entry has to be used as an index.
    const AnimatorController::Transition& any =
        base.Transitions[static_cast<std::size_t>(base.AnyStateTransitions[0])];
    // -1 stands for the "*" in "from". There is no source state behind it, so code that indexes
    // States with From must test for it first.
    EXPECT_EQ(any.From, -1);
    EXPECT_EQ(any.To, controller->FindState(0, "Hit"));
    ASSERT_EQ(any.Conditions.size(), 1u);
    EXPECT_EQ(any.Conditions[0].Mode, AnimatorConditionMode::Set) << "a trigger condition defaults to set";
    EXPECT_TRUE(any.CanTransitionToSelf);
    const AnimatorController::State& hit =
        base.States[static_cast<std::size_t>(controller->FindState(0, "Hit"))];
    // Only Hit -> Idle counts here. The any-state transition involves Hit as its target and is
    // listed with the layer.
    ASSERT_EQ(hit.Transitions.size(), 1u);
    const AnimatorController::Transition& back =
        base.Transitions[static_cast<std::size_t>(hit.Transitions[0])];
    EXPECT_TRUE(back.HasExitTime);
    EXPECT_EQ(back.Duration, 0.25);
    EXPECT_TRUE(back.Conditions.empty());

    // Events are kept by time; equal times keep their authored order.
    ASSERT_EQ(hit.Events.size(), 3u);
    // Authored as OnEnd at 0.9, OnStart at 0.1 and OnMiddle at 0.9. Sorting brings OnStart to the
    // front; a sort that is not stable could swap the other two.
    EXPECT_EQ(hit.Events[0].Method, "OnStart");
    EXPECT_EQ(hit.Events[1].Method, "OnEnd");
    EXPECT_EQ(hit.Events[2].Method, "OnMiddle");
}

// A minimal valid document with one piece replaced.
std::string Doc(const std::string& parameters, const std::string& states, const std::string& transitions,
                const std::string& layerExtra = "") {
    // The first three arguments are array elements without the brackets, and may be empty.
    // layerExtra is pasted behind the closing bracket of the transitions, still inside the layer,
    // so it has to bring its own leading comma, as in , "defaultState": "Run".
    return R"({"kind": "animator", "parameters": [)" + parameters +
           R"(], "layers": [{"name": "Base", "states": [)" + states + R"(], "transitions": [)" + transitions +
           "]" + layerExtra + "}]}";
}
const std::string kParams = R"({"name": "B", "type": "bool"}, {"name": "F", "type": "float"},
                               {"name": "I", "type": "int"}, {"name": "T", "type": "trigger"})";
const std::string kStates =
    R"({"name": "Idle", "length": 1, "loop": true}, {"name": "Attack", "length": 0.5})";
std::string Transition(const std::string& body) {
    return Doc(kParams, kStates, body);
}

// One refused document and the error it has to produce. Other errors may come with it, as the test
// only looks for one that fits.
struct BadCase {
    // Also becomes part of the test's name, so it has to be unique in the suite and made of
    // letters, digits and underscores.
    const char* Name;
    std::string Json;
    // Path from the document root with array positions counted from 0: /layers/0/states/1/name is
    // the name of the second state in the first layer. Empty means the document as a whole.
    std::string Pointer;
    std::string Fragment;
};
// GoogleTest finds this operator through the parameter's namespace and prints the case name in
// failures instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadCase& c) {
    return out << c.Name;
}

class AnimatorControllerRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorControllerRefusal, NamesThePlaceAndTheProblem) {
    const BadCase& c = GetParam();
    ContentErrors errors;
    EXPECT_FALSE(ParseAnimatorController(c.Json, "anim/bad.json", errors).has_value());
    bool found = false;
    for (const Engine::ContentError& error : errors.Items()) {
        EXPECT_EQ(error.File, "anim/bad.json");
        // Place and text have to match in the same error; the right pointer on one and the right
        // text on another is not enough.
        if (error.Pointer == c.Pointer && error.Message.find(c.Fragment) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "wanted at " << c.Pointer << ": " << c.Fragment << "\ngot:\n" << errors.Format();
}

// Left without braces so that a case can add further fields before it closes the transition.
const std::string kToAttack = R"("from": "Idle", "to": "Attack")";

// A missing field is reported at the path it would have had, such as /layers/0/states/0/length,
// but a condition's missing mode or value at the condition itself. A name given twice is reported
// at its second place. "*" is refused as a state name because "from" uses it for any state, and as
// a target it is just an unknown state. WrongKind also has the empty layers that EmptyLayers
// refuses, which is fine since one matching error is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerRefusal,
    ::testing::Values(
        BadCase{"WrongKind", R"({"kind": "asset", "layers": []})", "/kind", "expected kind \"animator\""},
        BadCase{"MissingLayers", R"({"kind": "animator"})", "/layers", "missing required field"},
        BadCase{"EmptyLayers", R"({"kind": "animator", "layers": []})", "/layers", "non-empty"},
        BadCase{"DuplicateParameter",
                Doc(R"({"name": "X", "type": "bool"}, {"name": "X", "type": "int"})", kStates, ""),
                "/parameters/1/name", "duplicate parameter name \"X\" (first given at /parameters/0/name)"},
        BadCase{"UnknownParameterType", Doc(R"({"name": "X", "type": "double"})", kStates, ""),
                "/parameters/0/type", "one of"},
        BadCase{"TriggerWithDefault",
                Doc(R"({"name": "X", "type": "trigger", "default": true})", kStates, ""),
                "/parameters/0/default", "no default"},
        BadCase{"DefaultOfWrongType", Doc(R"({"name": "X", "type": "bool", "default": 1})", kStates, ""),
                "/parameters/0/default", "true or false"},
        BadCase{"IntDefaultWithFraction", Doc(R"({"name": "X", "type": "int", "default": 1.5})", kStates, ""),
                "/parameters/0/default", "integer"},
        BadCase{"DuplicateState",
                Doc(kParams, R"({"name": "A", "length": 1}, {"name": "A", "length": 2})", ""),
                "/layers/0/states/1/name", "duplicate state name \"A\""},
        BadCase{"StateWithoutLength", Doc(kParams, R"({"name": "A"})", ""), "/layers/0/states/0/length",
                "missing required field"},
        BadCase{"ZeroLength", Doc(kParams, R"({"name": "A", "length": 0})", ""), "/layers/0/states/0/length",
                "a number in"},
        BadCase{"StateNamedAny", Doc(kParams, R"({"name": "*", "length": 1})", ""), "/layers/0/states/0/name",
                "cannot name a state"},
        BadCase{"UnknownStateField", Doc(kParams, R"({"name": "A", "length": 1, "loops": true})", ""),
                "/layers/0/states/0/loops", "unknown field"},
        BadCase{"SpeedParameterNotFloat",
                Doc(kParams, R"({"name": "A", "length": 1, "speedParameter": "B"})", ""),
                "/layers/0/states/0/speedParameter", "float parameter"},
        BadCase{
            "EventTimeOutOfRange",
            Doc(kParams, R"({"name": "A", "length": 1, "events": [{"time": 1.5, "method": "OnEnd"}]})", ""),
            "/layers/0/states/0/events/0/time", "a number in [0, 1]"},
        BadCase{"EventWithoutMethod",
                Doc(kParams, R"({"name": "A", "length": 1, "events": [{"time": 0.5}]})", ""),
                "/layers/0/states/0/events/0/method", "missing required field"},
        BadCase{"UnknownDefaultState", Doc(kParams, kStates, "", R"(, "defaultState": "Run")"),
                "/layers/0/defaultState", "unknown state \"Run\""},
        BadCase{"TransitionToUnknownState",
                Transition(R"({"from": "Idle", "to": "Atack", "conditions": [{"parameter": "T"}]})"),
                "/layers/0/transitions/0/to",
                "unknown state \"Atack\" (states of layer \"Base\": \"Idle\", \"Attack\")"},
        BadCase{"TransitionFromUnknownState",
                Transition(R"({"from": "Walk", "to": "Idle", "conditions": [{"parameter": "T"}]})"),
                "/layers/0/transitions/0/from", "unknown state \"Walk\""},
        BadCase{"TransitionToAnyState",
                Transition(R"({"from": "Idle", "to": "*", "conditions": [{"parameter": "T"}]})"),
                "/layers/0/transitions/0/to", "unknown state \"*\""},
        BadCase{"ConditionOnUnknownParameter",
                Transition("{" + kToAttack + R"(, "conditions": [{"parameter": "Q"}]})"),
                "/layers/0/transitions/0/conditions/0/parameter", "unknown parameter \"Q\""},
        BadCase{"ModeNotFittingType",
                Transition("{" + kToAttack +
                           R"(, "conditions": [{"parameter": "B", "mode": "greater", "value": 1}]})"),
                "/layers/0/transitions/0/conditions/0/mode",
                "does not fit the bool parameter \"B\" (use true, false)"},
        BadCase{"FloatEqualsRefused",
                Transition("{" + kToAttack +
                           R"(, "conditions": [{"parameter": "F", "mode": "equals", "value": 1}]})"),
                "/layers/0/transitions/0/conditions/0/mode", "use greater, less"},
        BadCase{"BoolWithoutMode", Transition("{" + kToAttack + R"(, "conditions": [{"parameter": "B"}]})"),
                "/layers/0/transitions/0/conditions/0", "missing required field \"mode\""},
        BadCase{"ComparisonWithoutValue",
                Transition("{" + kToAttack + R"(, "conditions": [{"parameter": "F", "mode": "less"}]})"),
                "/layers/0/transitions/0/conditions/0", "missing required field \"value\""},
        BadCase{"ValueOnBoolCondition",
                Transition("{" + kToAttack +
                           R"(, "conditions": [{"parameter": "B", "mode": "true", "value": 1}]})"),
                "/layers/0/transitions/0/conditions/0/value", "takes no value"},
        BadCase{"FractionalIntThreshold",
                Transition("{" + kToAttack +
                           R"(, "conditions": [{"parameter": "I", "mode": "equals", "value": 2.5}]})"),
                "/layers/0/transitions/0/conditions/0/value", "integer"},
        BadCase{"NeitherConditionsNorExitTime", Transition("{" + kToAttack + R"(, "duration": 0.1})"),
                "/layers/0/transitions/0", "needs conditions or an exitTime"},
        BadCase{"EmptyConditionsWithoutExitTime", Transition("{" + kToAttack + R"(, "conditions": []})"),
                "/layers/0/transitions/0", "needs conditions or an exitTime"},
        BadCase{"NegativeDuration", Transition("{" + kToAttack + R"(, "exitTime": 1, "duration": -1})"),
                "/layers/0/transitions/0/duration", "a number in"},
        BadCase{"ToSelfOnStateTransition",
                Transition("{" + kToAttack + R"(, "exitTime": 1, "canTransitionToSelf": true})"),
                "/layers/0/transitions/0/canTransitionToSelf", "only transitions from any state"},
        BadCase{"SyntaxError", R"({"kind": "animator", )", "", "line"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Name); });

// Every independent problem is reported in one pass, and a refused declaration is not reported again
// where it is used.
TEST(AnimatorControllerReader, ReportsEveryProblemOnce) {
    ContentErrors errors;
    // Parameter X has an unknown type, state A a negative length, and the first transition goes to
    // a state B that is not declared. The second transition uses A and X, which are declared
    // although refused, so it must not add errors of its own.
    const std::string json = Doc(
        R"({"name": "X", "type": "vector"})", R"({"name": "A", "length": -1})",
        R"({"from": "A", "to": "B", "exitTime": 1}, {"from": "A", "to": "A", "conditions": [{"parameter": "X"}]})");
    EXPECT_FALSE(ParseAnimatorController(json, "anim/bad.json", errors).has_value());
    std::string pointers;
    for (const Engine::ContentError& error : errors.Items()) pointers += error.Pointer + " ";
    // Comparing the whole list checks number and order too: parameters, then states, then
    // transitions. Each pointer is followed by a space, the last one included.
    EXPECT_EQ(pointers, "/parameters/0/type /layers/0/states/0/length /layers/0/transitions/0/to ")
        << errors.Format();
}

} // namespace
