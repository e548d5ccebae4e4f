/*
 * Checks what spawning a ViewElement does to an entity and its scene object: the two are bound to
 * each other, the template hook and the listed components run in a fixed order, and the element
 * then removes itself. Two helper types append to a shared trace, so the order of calls and the
 * state seen in each can be compared as a list of strings. Log captures cover the refused and
 * skipped cases. The last test covers the search for elements still waiting to be spawned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "platform/services/Log.h"
#include "view/EntityRef.h"
#include "view/SceneView.h"
#include "view/ViewComponent.h"
#include "view/ViewElement.h"

namespace {

using Modules::ViewHub::EntityRef;
using Modules::ViewHub::FindUnspawnedViewElements;
using Modules::ViewHub::SceneView;
using Modules::ViewHub::ViewComponent;
using Modules::ViewHub::ViewElement;

using Trace = std::vector<std::string>;

// Records its initialisation and what the entity held at that moment.
class Recorder : public ViewComponent {
public:
    // Not owned, and used without a null check, so a test has to set it before Spawn.
    Trace* Log = nullptr;
    void EntityInit(int entity, Ecs::World& world, bool parentOnScene) override {
        // TryGet leaves the entity as it is. Get would add a missing SceneView and so change the
        // very state being recorded.
        const SceneView* view = world.TryGet<SceneView>(entity);
        Log->push_back(GetSceneObject().GetName() + (parentOnScene ? " on scene" : " off scene") +
                       (view && view->SceneObject.IsAlive() ? " bound" : " unbound"));
    }
};

struct Tagged {
    int Value = 0;
};

// A game template: base set-up first, then its own component.
class TaggingTemplate : public ViewElement {
public:
    Trace* Log = nullptr;

protected:
    void OnSpawn(int entity, Ecs::World& world) override {
        // The base call adds the SceneView and the EntityRef. If it came later, `bound` would be
        // false and the trace would read "before base".
        ViewElement::OnSpawn(entity, world);
        const bool bound = world.Has<SceneView>(entity) && GetSceneObject().GetComponent<EntityRef>();
        Log->push_back(std::string("OnSpawn") + (bound ? " after base" : " before base"));
        world.Get<Tagged>(entity).Value = 42;
    }
};

TEST(Spawn, AnEmptyComponentListStillBindsEntityAndObject) {
    ViewTest::Stage stage;
    Engine::SceneObject& root = stage.Make("Crate");
    auto& element = root.AddComponent<ViewElement>();
    stage.World.NewEntity(); // the bound entity is not the first one
    const int entity = stage.World.NewEntity();

    element.Spawn(entity, stage.World);

    const SceneView* view = stage.World.TryGet<SceneView>(entity);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SceneObject.Get(), &root);
    EXPECT_EQ(view->Transform.Get(), &root.GetTransform());
    auto* ref = root.GetComponent<EntityRef>();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Entity, stage.World.PackEntity(entity));
    // Read before the tick, because the element no longer exists after it.
    EXPECT_TRUE(element.IsSpawned());

    stage.Tick();
    EXPECT_EQ(root.GetComponent<ViewElement>(), nullptr) << "the element removes itself";
    EXPECT_NE(root.GetComponent<EntityRef>(), nullptr);
    EXPECT_FALSE(root.IsMarkedForDestruction());
}

TEST(Spawn, OnSpawnRunsFirstThenViewComponentsInListOrderNotHierarchyOrder) {
    ViewTest::Stage stage;
    Trace log;
    Engine::SceneObject& root = stage.Make("Archer");
    auto& element = root.AddComponent<TaggingTemplate>();
    element.Log = &log;
    // All three children get a recorder, but "Second" is left out of the list below. Its absence
    // from the trace shows that being in the hierarchy is not enough to be initialised.
    for (const char* name : {"First", "Second", "Third"}) {
        auto& recorder = stage.Make(name, &root).AddComponent<Recorder>();
        recorder.Log = &log;
    }
    // Authored order differs from the hierarchy; the root's own recorder comes in between.
    auto& own = root.AddComponent<Recorder>();
    own.Log = &log;
    element._components = {root.Find("Third")->GetComponent<Recorder>(), &own,
                           root.Find("First")->GetComponent<Recorder>()};
    const int entity = stage.World.NewEntity();

    element.Spawn(entity, stage.World);

    // The hook's line comes first, and each recorder already sees a bound, live object, so view
    // components can rely on the SceneView when they are initialised.
    EXPECT_EQ(log, (Trace{"OnSpawn after base", "Third on scene bound", "Archer on scene bound",
                          "First on scene bound"}));
    EXPECT_EQ(stage.World.Get<Tagged>(entity).Value, 42);
}

TEST(Spawn, ASpawnedElementRefusesASecondSpawnInTheSameFrame) {
    ViewTest::Stage stage;
    Trace log;
    Engine::SceneObject& root = stage.Make("Ladder");
    auto& element = root.AddComponent<ViewElement>();
    auto& recorder = root.AddComponent<Recorder>();
    recorder.Log = &log;
    element._components = {&recorder};
    const int first = stage.World.NewEntity();
    const int second = stage.World.NewEntity();
    element.Spawn(first, stage.World);

    // The capture starts after the valid first spawn, so only the message from the second one is
    // counted.
    Engine::Log::ScopedCapture capture;
    element.Spawn(second, stage.World);

    EXPECT_EQ(capture.Count("'Ladder' was already spawned"), 1);
    EXPECT_FALSE(stage.World.Has<SceneView>(second));
    // The refused call must leave no trace: still one EntityRef, pointing at the first entity, and
    // one recorder line from the first spawn.
    EXPECT_EQ(root.GetComponents<EntityRef>().size(), 1u);
    EXPECT_EQ(root.GetComponent<EntityRef>()->Entity, stage.World.PackEntity(first));
    EXPECT_EQ(log.size(), 1u);
}

TEST(Spawn, AViewComponentDestroyedBeforeSpawnIsLoggedAndSkipped) {
    ViewTest::Stage stage;
    Trace log;
    Engine::SceneObject& root = stage.Make("Barrel");
    auto& element = root.AddComponent<ViewElement>();
    for (const char* name : {"A", "B", "C"}) {
        auto& recorder = stage.Make(name, &root).AddComponent<Recorder>();
        recorder.Log = &log;
        element._components.push_back(&recorder);
    }
    // The destroyed recorder keeps its place in the list as a dead entry. That is why the message
    // names index 1, and why C, which follows it, still has to be initialised.
    stage.Manager.DestroyImmediate(*root.Find("B"));
    const int entity = stage.World.NewEntity();

    Engine::Log::ScopedCapture capture;
    element.Spawn(entity, stage.World);

    EXPECT_EQ(log, (Trace{"A on scene bound", "C on scene bound"}));
    EXPECT_EQ(capture.Count("_components[1]"), 1);
    EXPECT_TRUE(stage.World.Has<SceneView>(entity));
}

TEST(Spawn, ASearchUnderALevelFindsOnlyElementsNotYetSpawned) {
    ViewTest::Stage stage;
    Engine::SceneObject& level = stage.Make("Level");
    std::vector<ViewElement*> elements;
    for (const char* name : {"Archer", "Wall", "Tutorial"})
        elements.push_back(&stage.Make(name, &level).AddComponent<ViewElement>());
    level.Find("Tutorial")->SetActive(false); // inactive elements are spawned too
    // Searches again on each call, so the same helper shows the result before the spawn, after it
    // and after the tick.
    const auto names = [&] {
        std::vector<std::string> found;
        for (ViewElement* e : FindUnspawnedViewElements(level))
            found.push_back(e->GetSceneObject().GetName());
        return found;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"Archer", "Wall", "Tutorial"}));

    // In the same frame Wall's element has been spawned but not yet removed, so the search has to
    // leave it out by its spawned state. After the tick the component itself is gone.
    elements[1]->Spawn(stage.World.NewEntity(), stage.World);
    EXPECT_EQ(names(), (std::vector<std::string>{"Archer", "Tutorial"})) << "same frame";
    stage.Tick();
    EXPECT_EQ(names(), (std::vector<std::string>{"Archer", "Tutorial"})) << "after the frame";
    // Passing true counts inactive objects as well, so the 2 are Archer and the inactive Tutorial.
    EXPECT_EQ(level.GetComponentsInChildren<ViewElement>(true).size(), 2u);
}

} // namespace
