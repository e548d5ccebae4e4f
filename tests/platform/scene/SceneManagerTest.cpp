/*
 * Checks when scenes and their objects come to life and go away, and how objects are found in
 * them. Each test starts from a World with one active scene, "Main", with build index 1. Recorder
 * components write their lifecycle callbacks to the world's log, and Take returns and clears that
 * log, so a test calls it to separate one phase from the next. Calls ending in Now take effect
 * before they return, while requested loads and unloads wait for the next Tick. Object handles are
 * used where a test has to ask about an object after its destruction.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneTestSupport.h"
#include "platform/services/Log.h"

namespace {

using Engine::LoadSceneMode;
using Engine::ObjectHandle;
using Engine::Scene;
using Engine::SceneObject;
using SceneTest::Callback;
using SceneTest::EventLog;
using SceneTest::Recorder;
using SceneTest::World;

TEST(Scenes, SeveralScenesStayLoadedAndUnloadingOneDestroysOnlyItsObjects) {
    World w;
    // The callback fills the scene during the load, so InExtra and its recorder exist when the
    // call returns.
    Scene& extra = w.Manager.LoadSceneNow("Extra", 2, LoadSceneMode::Additive,
                                          [&](Scene& s) { w.Record(s.CreateObject("InExtra"), "X"); });
    SceneObject& main = w.Make("InMain");
    w.Record(main, "M");
    EXPECT_EQ(w.Manager.GetSceneCount(), 2);
    EXPECT_EQ(w.Manager.GetActiveScene(), &w.Scene) << "an additive load keeps the active scene";
    EXPECT_EQ(&main.GetScene(), &w.Scene);
    EXPECT_EQ(w.Manager.GetSceneByBuildIndex(2), &extra);
    EXPECT_EQ(w.Manager.GetSceneByName("Main"), &w.Scene);
    const ObjectHandle inExtra(extra.FindRoot("InExtra"));
    // Drops the Awake and OnEnable events of X and M, so that the next Take shows the unload
    // alone.
    w.Log.Take();

    w.Manager.UnloadSceneNow(extra);
    // M is missing from the log: objects of the other scene get no callback at all.
    EXPECT_EQ(w.Log.Take(), "X.OnDisable X.OnDestroy");
    EXPECT_FALSE(inExtra.IsAlive());
    EXPECT_EQ(w.Manager.GetSceneCount(), 1);
    EXPECT_EQ(w.Manager.GetSceneByName("Extra"), nullptr);
    EXPECT_TRUE(main.ActiveInHierarchy());
}

TEST(Scenes, BuildingASceneWakesItsObjectsOnlyOnceTheWholeSceneExists) {
    World w;
    bool sawSiblingInAwake = false;
    w.Manager.LoadSceneNow("Level", 3, LoadSceneMode::Single, [&](Scene& s) {
        SceneObject& first = s.CreateObject("First");
        Recorder& a = w.Record(first, "A");
        // Second is created after this component is added, so finding it from Awake proves that
        // Awake waited until the build callback had finished.
        a.Do[Callback::Awake] = [&](Recorder& r) {
            sawSiblingInAwake = r.GetSceneObject().GetScene().FindRoot("Second") != nullptr;
        };
        SceneObject& second = s.CreateObject("Second");
        // The child gets its recorder before its parent does. That is why C comes before B in the
        // log below: the order is not parent first.
        w.Record(w.Make("Child", &second), "C");
        w.Record(second, "B");
        // CreateObject on the manager names no scene, so it shows which scene counts as active
        // during the build.
        EXPECT_EQ(&w.Manager.CreateObject("Loose").GetScene(), &s)
            << "the scene being built is the active one";
        EXPECT_FALSE(s.IsLoaded());
        EXPECT_EQ(w.Log.Take(), "") << "nothing wakes while the scene is built";
    });
    EXPECT_TRUE(sawSiblingInAwake);
    // Objects in the order they were first touched; each object's components in order.
    EXPECT_EQ(w.Log.Take(), "A.Awake A.OnEnable C.Awake C.OnEnable B.Awake B.OnEnable");
    EXPECT_EQ(w.Manager.GetActiveScene()->GetName(), "Level");
    EXPECT_EQ(w.Manager.GetSceneCount(), 1) << "a single load replaces the loaded scenes";
}

TEST(Scenes, RequestedLoadTakesEffectAtTheStartOfTheNextTick) {
    World w;
    SceneObject& old = w.Make("Old");
    Recorder& r = w.Record(old, "Old");
    // Silences the Update entries only; Start is not a frame callback and still shows in the log.
    r.RecordFrames = false;
    const ObjectHandle oldHandle(old);
    bool builtYet = false;
    r.Do[Callback::Update] = [&](Recorder&) {
        // Asks for the load once: afterwards either the request is pending or the scene has been
        // built.
        if (w.Manager.HasPendingSceneChanges() || builtYet) return;
        // The callback is kept until the next Tick and captures by reference, so the locals it
        // uses must still exist then.
        w.Manager.RequestLoad("Next", 4, LoadSceneMode::Single, [&](Scene& s) {
            builtYet = true;
            w.Record(s.CreateObject("New"), "New").RecordFrames = false;
        });
    };
    // The two hooks mark the early and the late part of a frame, so the log shows where scene
    // changes fall between them.
    w.FrameLoop.AddHook(Engine::LoopPhase::Input, "input", [&] { w.Log.Add("Input"); });
    w.FrameLoop.AddHook(Engine::LoopPhase::Render, "render", [&] { w.Log.Add("Render"); });
    w.Log.Take();
    w.Tick();
    EXPECT_FALSE(builtYet);
    EXPECT_TRUE(oldHandle.IsAlive()) << "a requested load waits for the next frame";
    EXPECT_EQ(w.Log.Take(), "Input Old.Start Render");
    w.Tick();
    // The whole swap comes before Input: the old scene is torn down first, then the new one wakes.
    // Start waits for its usual place later in the frame.
    EXPECT_EQ(w.Log.Take(), "Old.OnDisable Old.OnDestroy New.Awake New.OnEnable Input New.Start Render");
    EXPECT_FALSE(oldHandle.IsAlive());
    ASSERT_NE(w.Manager.GetActiveScene(), nullptr);
    EXPECT_EQ(w.Manager.GetActiveScene()->GetBuildIndex(), 4);
}

TEST(Scenes, DontDestroyOnLoadObjectsSurviveASingleLoad) {
    World w;
    SceneObject& kept = w.Make("Kept");
    SceneObject& keptChild = w.Make("KeptChild", &kept);
    SceneObject& gone = w.Make("Gone");
    {
        Engine::Log::ScopedCapture capture;
        Engine::DontDestroyOnLoad(keptChild); // not a root: its root is kept, with a warning
        EXPECT_EQ(capture.Count("not a root object"), 1);
    }
    const ObjectHandle keptHandle(kept), childHandle(keptChild), goneHandle(gone);
    EXPECT_TRUE(kept.GetScene().IsPersistent());
    EXPECT_EQ(&keptChild.GetScene(), &w.Manager.GetPersistentScene());
    // A null build callback is accepted and leaves the new scene empty.
    w.Manager.LoadSceneNow("Next", 5, LoadSceneMode::Single, nullptr);
    EXPECT_TRUE(keptHandle.IsAlive());
    EXPECT_TRUE(childHandle.IsAlive());
    EXPECT_FALSE(goneHandle.IsAlive());
    EXPECT_EQ(w.Manager.GetSceneCount(), 1) << "the persistent scene is not counted";
    // KeptChild moved along but is still a child of Kept, so the persistent scene has one root.
    EXPECT_EQ(w.Manager.GetPersistentScene().GetRootObjects().size(), 1u);
}

TEST(Scenes, ChildrenFollowTheirParentsScene) {
    World w;
    Scene& other = w.Manager.CreateScene("Other");
    SceneObject& parent = other.CreateObject("Parent");
    // Creating Other did not make it the active scene, so Moved starts out in Main.
    SceneObject& moved = w.Make("Moved");
    w.Make("Grandchild", &moved);
    // Takes the whole subtree to the new parent's scene, which leaves Main without roots.
    moved.SetParent(&parent);
    EXPECT_EQ(&moved.GetScene(), &other);
    EXPECT_EQ(&moved.Find("Grandchild")->GetScene(), &other);
    EXPECT_TRUE(w.Scene.GetRootObjects().empty());
    moved.SetParent(nullptr);
    EXPECT_EQ(&moved.GetScene(), &other) << "a detached object stays in the scene it was in";
    // Parent and the detached Moved; Grandchild still hangs below Moved.
    EXPECT_EQ(other.GetRootObjects().size(), 2u);
    const ObjectHandle handle(moved);
    // Moved was created in Main, yet it goes with Other: the scene an object is in now decides its
    // lifetime, not the one it was made in.
    w.Manager.UnloadSceneNow(other);
    EXPECT_FALSE(handle.IsAlive());
}

TEST(Scenes, RequestedUnloadAndSceneLoadedListener) {
    World w;
    Scene& extra = w.Manager.CreateScene("Extra");
    const ObjectHandle inExtra(extra.CreateObject("X"));
    std::string loaded;
    w.Manager.AddSceneLoadedListener([&](Scene& s) { loaded += s.GetName() + ";"; });
    // Neither request changes anything yet; a single Tick then carries out both.
    w.Manager.RequestUnload(extra);
    w.Manager.RequestLoad("Added", 7, LoadSceneMode::Additive, nullptr);
    EXPECT_TRUE(inExtra.IsAlive());
    w.Tick();
    EXPECT_FALSE(inExtra.IsAlive());
    EXPECT_EQ(loaded, "Added;");
    // Main and Extra, less Extra, plus Added. The additive load leaves Main active.
    EXPECT_EQ(w.Manager.GetSceneCount(), 2);
    EXPECT_EQ(w.Manager.GetActiveScene(), &w.Scene);
}

TEST(Scenes, FindsByTagAndTypeSkipInactiveObjectsUnlessAsked) {
    World w;
    SceneObject& a = w.Make("A");
    a.SetTag("Enemy");
    SceneObject& b = w.Make("B", &a);
    b.SetTag("Enemy");
    SceneObject& c = w.Make("C");
    c.SetTag("Enemy");
    c.SetActive(false);
    w.Record(b, "RB");
    w.Record(c, "RC");
    // A and its child B are both active and tagged; the search returns the parent, which comes
    // first.
    EXPECT_EQ(w.Manager.FindWithTag("Enemy"), &a);
    EXPECT_EQ(w.Manager.FindObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&a, &b}));
    EXPECT_EQ(w.Manager.FindWithTag("Wall"), nullptr);
    // Of the recorders on B and C, only the one on the active B counts; passing true adds the one
    // on C.
    EXPECT_EQ(w.Manager.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(w.Manager.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(w.Manager.FindObjectOfType<Recorder>()->Label(), "RB");
}

TEST(Scenes, ComponentLookupsOnSelfChildrenAndParents) {
    // A second component type, so that lookups can miss or have to pass over an object.
    struct Other : Engine::Component {};
    World w;
    SceneObject& root = w.Make("Root");
    SceneObject& mid = w.Make("Mid", &root);
    SceneObject& leaf = w.Make("Leaf", &mid);
    SceneObject& hidden = w.Make("Hidden", &root);
    Recorder& onRoot = w.Record(root, "Root");
    Recorder& onLeaf = w.Record(leaf, "Leaf");
    Recorder& onLeaf2 = w.Record(leaf, "Leaf2");
    hidden.SetActive(false);
    Recorder& onHidden = w.Record(hidden, "Hidden");
    mid.AddComponent<Other>();

    // With two recorders on one object, the single lookup returns the one added first.
    EXPECT_EQ(leaf.GetComponent<Recorder>(), &onLeaf);
    EXPECT_EQ(leaf.GetComponents<Recorder>(), (std::vector<Recorder*>{&onLeaf, &onLeaf2}));
    EXPECT_EQ(leaf.GetComponent<Other>(), nullptr);
    // Mid itself has only an Other, so the search goes on down to Leaf.
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &onLeaf);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onRoot) << "self first";
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&onRoot, &onLeaf, &onLeaf2}));
    // The three found above, plus the one on the inactive Hidden.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 4u);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), mid.GetComponent<Other>());
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &onRoot);
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>(), &onRoot) << "inactive self skipped";
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>(true), &onHidden);
    Recorder* out = nullptr;
    // The component type is deduced from the pointer passed in, which receives the result.
    EXPECT_TRUE(onLeaf.GetSceneObject().TryGetComponent(out));
    EXPECT_EQ(out, &onLeaf);
}

TEST(Scenes, ActivationBatchHoldsCallbacksBackUntilItCloses) {
    World w;
    SceneObject& o = w.Make("O");
    {
        Engine::ActivationBatch outer(w.Manager);
        w.Record(o, "A");
        {
            Engine::ActivationBatch inner(w.Manager);
            w.Record(w.Make("C", &o), "C");
        }
        EXPECT_EQ(w.Log.Take(), "") << "only the outermost batch delivers";
        // Switched off and on again while callbacks are held back: the log shows no OnDisable and
        // just one OnEnable, so only the final state counts.
        o.SetActive(false);
        o.SetActive(true);
    }
    EXPECT_EQ(w.Log.Take(), "A.Awake A.OnEnable C.Awake C.OnEnable");
}

} // namespace
