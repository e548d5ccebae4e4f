// A game panel as a screen extension: the wallet label registers itself with the world when its
// screen is initialised, and only then.
#include <gtest/gtest.h>

#include "currency/Components.h"
#include "currency/WalletUI.h"
#include "platform/ecs/World.h"
#include "platform/scene/SceneManager.h"
#include "ui/ECSUIScreen.h"

namespace {

TEST(ScreenExtensions, WalletLabelJoinsTheWorldWhenItsScreenIsInitialised) {
    Engine::SceneManager scenes;
    scenes.CreateScene("Main");
    Engine::SceneObject& root = scenes.CreateObject("Screen");
    auto& screen = root.AddComponent<UICoreECS::ECSUIScreen>();
    auto& label = scenes.CreateObject("Coins", &root).AddComponent<Modules::Currency::WalletUI>();
    screen._extensions = {Engine::Ref<UICoreECS::AUIEntity>(&label)};

    Ecs::World world;
    auto& views = world.Filter<Ecs::Inc<Modules::Currency::WalletUIView>>();
    EXPECT_EQ(views.Count(), 0);
    screen.Init(world, world.NewEntity(), 2, 0);
    ASSERT_EQ(views.Count(), 1);
    for (int e : views) EXPECT_EQ(world.Get<Modules::Currency::WalletUIView>(e).View.Get(), &label);
}

} // namespace
