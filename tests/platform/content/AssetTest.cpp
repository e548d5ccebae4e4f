/*
 * Checks that configuration assets are shared objects, one for each address, whether they are
 * reached through a component's field, another asset's field or a direct load. The first test
 * loads a template and its config by several routes and compares pointers. The second asks for an
 * asset under the wrong type and for an address with no document, and expects null with an error
 * in the caller's list.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace Engine;
using namespace ContentTest;

TEST(ConfigurationAssets, AreLoadedOncePerAddressAndShared) {
    ContentDatabase content(SampleRoot(), Registry());
    SceneManager manager;
    manager.CreateScene("Main");
    const int madeBefore = GameConfig::Made;
    ContentErrors errors;

    const auto enemy = content.LoadTemplate("templates/enemy", errors);
    ASSERT_NE(enemy, nullptr) << errors.Format();
    SceneObject* first = Instantiate(manager, *enemy);
    SceneObject* second = Instantiate(manager, *enemy);
    const auto config = content.LoadAsset<GameConfig>("config/game", errors);
    ASSERT_NE(config, nullptr) << errors.Format();
    // The untyped load must give the same object as the typed one, so the type asked for plays no
    // part in the sharing.
    EXPECT_EQ(content.LoadAsset("config/game", errors), config);
    EXPECT_EQ(GameConfig::Made, madeBefore + 1);
    EXPECT_EQ(first->GetComponent<Mover>()->_config, config);
    EXPECT_EQ(second->GetComponent<Mover>()->_config, config);

    // Its own fields: values, assets it refers to (shared too), a template to instantiate later.
    EXPECT_EQ(config->GetAddress(), "config/game");
    EXPECT_EQ(config->_coins, 7);
    const auto palette = content.LoadAsset<Palette>("config/palette", errors);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(config->_palette, palette);
    EXPECT_EQ(palette->_main, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(palette->_next, nullptr);
    // The template's Mover uses this config and the config names the template back. This loop is
    // allowed, and Get leads to the template that is already loaded.
    EXPECT_EQ(config->_enemy.Get(), enemy.get());
    EXPECT_TRUE(errors.Empty()) << errors.Format();

    // Assets are engine objects: handles to them work while they live.
    Ref<Asset> handle(config.get());
    EXPECT_EQ(handle.Get(), config.get());
}

// A document that loads well is still refused when the caller asks for another type, and the error
// points at its /type field.
TEST(ConfigurationAssets, TypedLoadsRefuseOtherTypes) {
    ContentDatabase content(SampleRoot(), Registry());
    ContentErrors errors;
    EXPECT_EQ(content.LoadAsset<Palette>("config/game", errors), nullptr);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Items()[0].Format(),
              "config/game.json:/type: expected an asset of type Palette, got GameConfig");

    // A fresh list is needed, since the first one already holds an error and would prove nothing
    // here.
    ContentErrors missing;
    EXPECT_EQ(content.LoadAsset("config/none", missing), nullptr);
    EXPECT_FALSE(missing.Empty());
}

} // namespace
