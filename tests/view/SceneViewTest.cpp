/*
 * Checks that the scene object bound to an entity through SceneView is destroyed when that
 * component goes, by whichever route. A parameterised test runs five ways of removing it, and two
 * more tests deal with an object that is already dead and with a reused component slot. Removal
 * marks the object at once but the object itself goes at the end of the frame, so the tests tick
 * the stage before they check that it is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ViewTestSupport.h"
#include "view/SceneView.h"
#include "view/ViewElement.h"

namespace {

using Modules::ViewHub::SceneView;
using Modules::ViewHub::ViewElement;

// A second component on the entity. It keeps the entity alive when only SceneView is removed,
// since an entity goes with its last component.
struct Other {
    int Value = 0;
};

struct RemovalCase {
    const char* Name;
    std::function<void(Ecs::World&, int)> Remove;
    bool EntitySurvives;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.Name;
}

class SceneViewRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(SceneViewRemoval, DestroysTheBoundObjectAndItsChildrenByTheEndOfThatFrame) {
    const RemovalCase& c = GetParam();
    ViewTest::Stage stage;
    Engine::SceneObject& root = stage.Make("Enemy");
    Engine::SceneObject& child = stage.Make("Body", &root);
    Engine::SceneObject& bystander = stage.Make("Bystander");
    root.AddComponent<ViewElement>();
    const int entity = stage.World.NewEntity();
    stage.World.Get<Other>(entity).Value = 7;
    root.GetComponent<ViewElement>()->Spawn(entity, stage.World);
    // The references `root` and `child` dangle once the objects are destroyed, so their later
    // state is read through handles.
    const Engine::ObjectHandle rootHandle(root), childHandle(child);

    stage.Tick(2); // bound objects live on while their entity does
    ASSERT_TRUE(rootHandle.IsAlive());

    // The marks are read inside the update, right after the removal. When TickWithUpdate returns,
    // both objects are already gone and can no longer be asked.
    bool markedAtOnce = false;
    stage.TickWithUpdate([&] {
        c.Remove(stage.World, entity);
        markedAtOnce = root.IsMarkedForDestruction() && child.IsMarkedForDestruction();
    });
    EXPECT_TRUE(markedAtOnce);
    EXPECT_FALSE(rootHandle.IsAlive());
    EXPECT_FALSE(childHandle.IsAlive());
    EXPECT_FALSE(bystander.IsMarkedForDestruction());
    EXPECT_EQ(stage.World.IsAlive(entity), c.EntitySurvives);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneViewRemoval,
    ::testing::Values(RemovalCase{"DestroyEntity", [](Ecs::World& w, int e) { w.DelEntity(e); }, false},
                      RemovalCase{"RemoveOnlySceneView", [](Ecs::World& w, int e) { w.Del<SceneView>(e); },
                                  true},
                      RemovalCase{"RemoveLastComponentsOneByOne",
                                  [](Ecs::World& w, int e) {
                                      // `Other` goes first, so that deleting SceneView removes the
                                      // last component and the entity with it. The bound object
                                      // has to be destroyed on this path too.
                                      w.Del<Other>(e);
                                      w.Del<SceneView>(e);
                                  },
                                  false},
                      RemovalCase{"RemoveSceneViewFromEveryEntity",
                                  [](Ecs::World& w, int) { w.GetPool<SceneView>().DelAll(); }, true},
                      RemovalCase{"DestroyTheWorld", [](Ecs::World& w, int) { w.Destroy(); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SceneViewReset, ToleratesAnObjectThatIsAlreadyGone) {
    ViewTest::Stage stage;
    Engine::SceneObject& gone = stage.Make("Gone");
    Engine::SceneObject& kept = stage.Make("Kept");
    const int entity = stage.World.NewEntity();
    SceneView& view = stage.World.Get<SceneView>(entity);
    view.SceneObject = gone;
    view.Transform = gone.GetTransform();
    // The view still holds handles to the object, which now refer to nothing. Deleting the entity
    // has to cope with them and leave `kept` as the one remaining object.
    stage.Manager.DestroyImmediate(gone);

    stage.World.DelEntity(entity);
    stage.Tick();
    EXPECT_FALSE(kept.IsMarkedForDestruction());
    EXPECT_EQ(stage.Manager.GetObjectCount(), 1);
}

TEST(SceneViewReset, ARecycledSlotStartsEmptyAndNeverReachesItsPreviousObject) {
    ViewTest::Stage stage;
    Engine::SceneObject& first = stage.Make("First");
    const int a = stage.World.NewEntity();
    stage.World.Get<SceneView>(a).SceneObject = first;
    stage.World.Get<SceneView>(a).Transform = first.GetTransform();
    stage.World.Del<SceneView>(a); // `first` is marked but exists until the end of the frame

    const int b = stage.World.NewEntity();
    // `First` still exists here, so a handle left over from the previous use would still reach it.
    // Both handles have to be null before anything is bound.
    const SceneView& reused = stage.World.Get<SceneView>(b);
    EXPECT_TRUE(reused.SceneObject.IsNull());
    EXPECT_TRUE(reused.Transform.IsNull());

    // Rebinding the recycled slot and removing it again destroys only the new object.
    Engine::SceneObject& second = stage.Make("Second");
    Engine::SceneObject& bystander = stage.Make("Bystander");
    stage.World.Get<SceneView>(b).SceneObject = second;
    stage.World.Del<SceneView>(b);
    stage.Tick();
    // Three objects were made. `First` and `Second` both go in this one tick, which leaves only
    // the bystander.
    EXPECT_EQ(stage.Manager.GetObjectCount(), 1);
    EXPECT_FALSE(bystander.IsMarkedForDestruction());
}

} // namespace
