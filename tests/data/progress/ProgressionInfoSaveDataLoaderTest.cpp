/*
 * Checks that adding the loader component reads the stored level at once and then removes the
 * component, its whole object or nothing, depending on the action it was given. Removal waits for
 * ProcessDestroyQueue, so each case looks at the object before and after that call.
 */
#include <gtest/gtest.h>

#include "data/progress/ProgressionInfo.h"
#include "data/progress/ProgressionInfoSaveDataLoader.h"
#include "data/progress/StoreFixture.h"
#include "platform/scene/SceneManager.h"

namespace {

using Modules::PlayerLevel::ProgressionInfo;
using Loader = Modules::PlayerLevel::ProgressionInfoSaveDataLoader;
using Action = Loader::AfterLoadAction;

class ProgressionInfoSaveDataLoaderTest : public RampartTest::StoreFixture {};

TEST_F(ProgressionInfoSaveDataLoaderTest, LoadsOnCreationThenActsOnTheAfterLoadAction) {
    struct Case {
        Action AfterLoad;
        bool ComponentStays;
        bool ObjectStays;
    };
    const Case cases[] = {
        {Action::RemoveComponent, false, true},
        {Action::RemoveSceneObject, false, false},
        {Action::DoNothing, true, true},
    };
    store.SetInt("rk_current_level", 4);
    for (const Case& c : cases) {
        const int action = static_cast<int>(c.AfterLoad);
        Engine::SceneManager manager;
        manager.CreateScene("Game", 1);
        Engine::SceneObject& object = manager.CreateObject("SaveDataLoader");
        // The handle is taken while the object exists, because the plain reference must not be
        // used once the object is destroyed.
        Engine::ObjectHandle handle = object.GetHandle();
        // The store holds 4, so finding 4 straight after AddComponent proves that the load
        // happened during creation.
        ProgressionInfo::CurrentLevel = -1;
        object.AddComponent<Loader>(c.AfterLoad);
        EXPECT_EQ(ProgressionInfo::CurrentLevel, 4) << "action " << action;

        // Removal is deferred to the destruction phase.
        EXPECT_NE(object.GetComponent<Loader>(), nullptr) << "action " << action;
        manager.ProcessDestroyQueue();
        ASSERT_EQ(handle.IsAlive(), c.ObjectStays) << "action " << action;
        // The component can be looked up only on an object that survived.
        if (c.ObjectStays) {
            EXPECT_EQ(object.GetComponent<Loader>() != nullptr, c.ComponentStays) << "action " << action;
        }
    }
}

} // namespace
