/*
 * Plays scripted scenarios in a World and compares the callbacks they cause, word for word and in
 * order. A case is a list of steps: the action runs, the given number of frames pass, and the log
 * is taken and compared. Taking the log empties it, so a step sees only its own events, while the
 * scene itself carries over from one step to the next. Two separate tests cover fixed updates and
 * the enabled property.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SceneTestSupport.h"

namespace {

using Engine::SceneObject;
using SceneTest::Callback;
using SceneTest::Recorder;
using SceneTest::World;

// One step of a scenario: an action, then some frames, then the events those produced.
struct Step {
    // May be null, in which case the step just lets frames pass.
    std::function<void(World&)> Action;
    // With 0 frames the step shows only what the action triggers immediately, before any loop
    // phase runs.
    int Frames;
    // Events are separated by single spaces; an empty string demands that nothing was logged.
    std::string Expected;
};

struct LifecycleCase {
    const char* Name;
    std::vector<Step> Steps;
};

// Steps look objects up again by path because their lambdas capture nothing from earlier steps.
SceneObject& Obj(World& w, const std::string& path) {
    SceneObject* found = w.Scene.Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

// Meant for objects that carry a single Recorder, since the path cannot say which of several is
// wanted.
Recorder& Rec(World& w, const std::string& path) {
    return *Obj(w, path).GetComponent<Recorder>();
}

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.Name;
}

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallbacksComeInTheDocumentedOrder) {
    World w;
    int index = 0;
    for (const Step& step : GetParam().Steps) {
        if (step.Action) step.Action(w);
        w.Tick(step.Frames);
        EXPECT_EQ(w.Log.Take(), step.Expected) << "step " << index;
        ++index;
    }
}

const LifecycleCase kCases[] = {
    {"AddedToActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate",
     {{[](World& w) { w.Record(w.Make("O"), "A"); }, 0, "A.Awake A.OnEnable"},
      {nullptr, 1, "A.Start A.Update A.LateUpdate"},
      {nullptr, 1, "A.Update A.LateUpdate"}}},
    {"DisabledComponentIsAwokenButNeitherEnabledNorStarted",
     {{[](World& w) { w.Record(w.Make("O"), "A", false); }, 2, "A.Awake"},
      {[](World& w) { Rec(w, "O").enabled = true; }, 0, "A.OnEnable"},
      {nullptr, 1, "A.Start A.Update A.LateUpdate"}}},
    {"InactiveObjectWakesOnlyWhenActivated",
     {{[](World& w) {
           SceneObject& o = w.Make("O");
           // Switched off before the component is added, so that adding it wakes nothing; Awake
           // has to wait for the first activation.
           o.SetActive(false);
           w.Record(o, "A");
       },
       1, ""},
      {[](World& w) { Obj(w, "O").SetActive(true); }, 0, "A.Awake A.OnEnable"},
      {[](World& w) { Obj(w, "O").SetActive(false); }, 1, "A.OnDisable"},
      {[](World& w) { Obj(w, "O").SetActive(true); }, 1, "A.OnEnable A.Start A.Update A.LateUpdate"}}},
    {"ChildOfInactiveParentWaitsForTheParent",
     {{[](World& w) {
           SceneObject& p = w.Make("P");
           p.SetActive(false);
           SceneObject& c = w.Make("C", &p);
           w.Record(c, "C");
           // Turning the child's own switch off and on must cause no events, because the parent
           // still holds it inactive.
           c.SetActive(false);
           c.SetActive(true); // still inactive in the hierarchy
       },
       1, ""},
      {[](World& w) { Obj(w, "P").SetActive(true); }, 0, "C.Awake C.OnEnable"}}},
    {"DeactivationRunsParentFirstThenChildrenAndReactivationDoesNotWakeAgain",
     {{[](World& w) {
           // Two levels and two components on the child show both orders at once: parent before
           // child, and components in the order they were added. Activation and deactivation use
           // the same order.
           SceneObject& p = w.Make("P");
           w.Record(p, "P");
           SceneObject& c = w.Make("C", &p);
           w.Record(c, "C");
           w.Record(c, "D");
       },
       0, "P.Awake P.OnEnable C.Awake C.OnEnable D.Awake D.OnEnable"},
      {[](World& w) { Obj(w, "P").SetActive(false); }, 1, "P.OnDisable C.OnDisable D.OnDisable"},
      {[](World& w) { Obj(w, "P").SetActive(true); }, 0, "P.OnEnable C.OnEnable D.OnEnable"}}},
    {"DisabledBeforeFirstFrameStartsOnlyOnceEnabledAgain",
     {{[](World& w) {
           Recorder& a = w.Record(w.Make("O"), "A");
           // OnEnable and OnDisable follow the switch at once, but Start belongs to the loop and
           // is held back until a frame finds the component enabled.
           a.enabled = false;
       },
       2, "A.Awake A.OnEnable A.OnDisable"},
      {[](World& w) { Rec(w, "O").enabled = true; }, 1, "A.OnEnable A.Start A.Update A.LateUpdate"},
      {[](World& w) {
           // Switching off and on between frames gives both callbacks but no second Start, since
           // the component has already started.
           Rec(w, "O").enabled = false;
           Rec(w, "O").enabled = true;
       },
       1, "A.OnDisable A.OnEnable A.Update A.LateUpdate"}}},
    {"AwakeThatDeactivatesItsObjectPreventsOnEnable",
     {{[](World& w) {
           SceneObject& o = w.Make("O");
           // Kept inactive during setup so that the Awake action is in place before Awake runs.
           o.SetActive(false);
           Recorder& a = w.Record(o, "A");
           // The object goes inactive in the middle of its own activation. A's OnEnable is skipped
           // and B is not even woken; the next activation resumes there, with A getting OnEnable
           // without a second Awake and B getting its first one.
           a.Do[Callback::Awake] = [](Recorder& r) { r.GetSceneObject().SetActive(false); };
           w.Record(o, "B");
           o.SetActive(true);
       },
       1, "A.Awake"},
      {[](World& w) { Obj(w, "O").SetActive(true); }, 1,
       "A.OnEnable B.Awake B.OnEnable A.Start B.Start A.Update B.Update A.LateUpdate B.LateUpdate"}}},
    {"ComponentAddedDuringUpdateStartsNextFrame",
     {{[](World& w) {
           Recorder& a = w.Record(w.Make("O"), "A");
           a.Do[Callback::Update] = [&w](Recorder& r) {
               // The count check adds B only once. B wakes inside A's Update but gets no Update or
               // LateUpdate in that frame, because its Start comes at the beginning of the next
               // one.
               if (r.GetSceneObject().GetComponentCount() == 1) w.Record(r.GetSceneObject(), "B");
           };
       },
       0, "A.Awake A.OnEnable"},
      {nullptr, 1, "A.Start A.Update B.Awake B.OnEnable A.LateUpdate"},
      {nullptr, 1, "B.Start A.Update B.Update A.LateUpdate B.LateUpdate"}}},
    // Switches made by an earlier component's Update hold for the rest of the same pass: the later
    // component it turns on runs, the one it turns off does not, and both come back next frame.
    {"SwitchedDuringUpdateByAnEarlierComponentCountsInTheSamePass",
     {{[](World& w) {
           SceneObject& o = w.Make("O");
           w.Record(o, "A");
           w.Record(o, "B");
           w.Record(o, "C");
       },
       1,
       "A.Awake A.OnEnable B.Awake B.OnEnable C.Awake C.OnEnable A.Start B.Start C.Start A.Update B.Update "
       "C.Update A.LateUpdate B.LateUpdate C.LateUpdate"},
      {[](World& w) {
           const std::vector<Recorder*> all = Obj(w, "O").GetComponents<Recorder>();
           all[1]->enabled = false;
           // The list is captured by value, since the action's local copy is gone when Update
           // runs. B starts off and C on, so the first frame turns B on and C off, and the second
           // frame reverses that.
           all[0]->Do[Callback::Update] = [all](Recorder&) {
               all[1]->enabled = !all[1]->enabled;
               all[2]->enabled = !all[2]->enabled;
           };
       },
       1, "B.OnDisable A.Update B.OnEnable C.OnDisable B.Update A.LateUpdate B.LateUpdate"},
      {nullptr, 1, "A.Update B.OnDisable C.OnEnable C.Update A.LateUpdate C.LateUpdate"}}},
    {"DestroyRunsAtEndOfFrameChildrenFirstAndStopsFrameCallbacks",
     {{[](World& w) {
           SceneObject& p = w.Make("P");
           w.Record(p, "P");
           w.Record(w.Make("C", &p), "C");
       },
       1,
       "P.Awake P.OnEnable C.Awake C.OnEnable P.Start C.Start P.Update C.Update P.LateUpdate C.LateUpdate"},
      {[](World& w) {
           // The mark on the parent also stops the child at once: C gets no Update in this pass,
           // and neither gets LateUpdate. Teardown then goes child first, the reverse of waking.
           Rec(w, "P").Do[Callback::Update] = [](Recorder& r) { Engine::Destroy(r.GetSceneObject()); };
       },
       1, "P.Update C.OnDisable C.OnDestroy P.OnDisable P.OnDestroy"},
      {nullptr, 1, ""}}},
    {"DestroyingNeverActivatedObjectRunsNoCallbacks",
     {{[](World& w) {
           SceneObject& o = w.Make("O");
           o.SetActive(false);
           w.Record(o, "A");
           // Awake never ran for this component, so no OnDestroy is owed to it either.
           Engine::Destroy(o);
       },
       1, ""}}},
    {"DestroyingDisabledComponentRunsOnlyOnDestroy",
     {{[](World& w) {
           Recorder& a = w.Record(w.Make("O"), "A", false);
           // The component was woken on an active object but never enabled, so it gets OnDestroy
           // without an OnDisable.
           Engine::Destroy(a);
       },
       1, "A.Awake A.OnDestroy"},
      {[](World& w) { EXPECT_EQ(Obj(w, "O").GetComponentCount(), 0); }, 0, ""}}},
};

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LifecycleCase>& info) { return info.param.Name; });

TEST(LifecycleFixedSteps, FixedUpdateRunsAfterStartAndBeforeUpdateOnlyForStartedComponents) {
    Engine::ClockConfig config;
    // Equal frame and step lengths give exactly one fixed step per frame, so a single FixedUpdate
    // is expected.
    config.FrameTime = 0.02;
    config.FixedDeltaTime = 0.02;
    World w(config);
    w.Record(w.Make("O"), "A");
    w.Log.Take();
    w.Tick();
    EXPECT_EQ(w.Log.Take(), "A.Start A.FixedUpdate A.Update A.LateUpdate");
    Rec(w, "O").enabled = false;
    w.Tick();
    // The second frame contains a fixed step too, but a disabled component gets none of its
    // callbacks.
    EXPECT_EQ(w.Log.Take(), "A.OnDisable");
}

TEST(LifecycleAccessors, EnabledPropertyReadsAndWritesTheSwitch) {
    World w;
    Recorder& a = w.Record(w.Make("O"), "A");
    Recorder& b = w.Record(w.Make("Q"), "B", false);
    EXPECT_TRUE(a.enabled);
    EXPECT_FALSE(b.enabled);
    a.enabled = b.enabled; // copies the value, not the owner
    EXPECT_FALSE(a.IsEnabled());
    // The object itself is still active here; the component's own switch alone makes this false.
    EXPECT_FALSE(a.IsActiveAndEnabled());
    EXPECT_EQ(w.Log.Take(), "A.Awake A.OnEnable B.Awake A.OnDisable");
    a.enabled = !a.enabled;
    EXPECT_TRUE(a.IsActiveAndEnabled());
}

} // namespace
