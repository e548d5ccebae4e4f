/*
 * Runs frames by hand to check the wallet labels, the system that refreshes them, and the provider
 * and installer that supply the facade. In a Frame, a change made in the game group raises a
 * signal, the currency group rewrites the label texts, and "EndFrame" removes the signal, so the
 * order of the groups decides when a change shows. The later tests check where the facade comes
 * from: the application container if there is one, otherwise the provider itself. That container
 * is reached through a global instance, so an AppScene must not outlive its test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingStore.h"
#include "core/container/MonoContainer.h"
#include "currency/Components.h"
#include "currency/CurrencyInstaller.h"
#include "currency/CurrencyProvider.h"
#include "currency/WalletUI.h"
#include "currency/WalletUISystem.h"
#include "currency/WalletsFacade.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "ui/UIUpdate.h"

namespace {

using Modules::Currency::CurrencyChangedSignal;
using Modules::Currency::CurrencyProvider;
using Modules::Currency::WalletsFacade;
using Modules::Currency::WalletType;
using Modules::Currency::WalletUI;
using Modules::Currency::WalletUISystem;
using Modules::Currency::Installers::CurrencyInstaller;
using Modules::Root::ContainerComponentModel::AppContainer;
using RampartTest::ScopedPrefs;

// Runs a callback as a system, so a test can act at a chosen place in the frame.
class ActSystem final : public Ecs::IRunSystem {
public:
    // Keeps a reference to the caller's callback, so a new one can be set before each frame
    // without rebuilding the systems. The callback object must outlive this system.
    explicit ActSystem(std::function<void()>& act) : _act(act) {}
    void Run(Ecs::Systems&) override {
        // Frames without an act leave the callback empty, and calling an empty std::function
        // throws.
        if (_act) _act();
        // Used up after one frame; through the reference this empties the owner's callback too.
        _act = nullptr;
    }

private:
    std::function<void()>& _act;
};

// A frame like the start-up object's: a game group that acts, then the currency group, then "EndFrame".
struct Frame {
    explicit Frame(Engine::MemoryKeyValueStore& store) : Prefs(store) { scenes.CreateScene("Game", 1); }

    // Call once, after the store has its starting amounts, because the provider reads the player's
    // wallet here. Groups run in the order they are added, so the currency group must come after
    // the game group to see its changes in the same frame, and before the one that removes the
    // signal.
    void Build() {
        frame = std::make_unique<Ecs::Systems>(world);
        auto endFrame = std::make_unique<Ecs::Systems>(world, "EndFrame");
        auto game = std::make_unique<Ecs::Systems>(world, "game");
        game->Add<ActSystem>(Act);
        frame->Add(std::move(game));
        // Must come before endFrame is moved away on the next line: the provider adds the signal's
        // removal to it. It also shares the facade through `frame`, where Facade() finds it.
        frame->Add(provider->GetSystems(world, *endFrame, *frame));
        frame->Add(std::move(endFrame));
        frame->Init();
    }
    // One frame; `act` runs in the game group, before the currency group.
    void Run(std::function<void()> act = nullptr) {
        Act = std::move(act);
        frame->Run();
    }
    WalletUI& Label(WalletType wallet, std::string name = "Coins") {
        Engine::SceneObject& object = scenes.CreateObject(std::move(name));
        auto& text = object.AddComponent<Engine::Text>();
        // No amount reads "unset", so a label that was never refreshed can be told from one that
        // shows 0.
        text.Content = "unset";
        auto& label = object.AddComponent<WalletUI>();
        label.Wallet = wallet;
        label.Text = &text;
        // Registers the label in the world on an entity of its own; adding the component to the
        // scene object is not enough.
        label.Init(world, world.NewEntity());
        return label;
    }
    // Valid only after Build; before that `frame` is null.
    WalletsFacade& Facade() const { return *frame->GetShared<WalletsFacade>(); }

    // Declared first, so the store is current before the members below are made and is withdrawn
    // after they are gone. `frame` stands last for the same reason: its systems are destroyed
    // before the callback and the world they refer to.
    ScopedPrefs Prefs;
    Engine::SceneManager scenes;
    Ecs::World world;
    std::shared_ptr<CurrencyProvider> provider = std::make_shared<CurrencyProvider>();
    std::function<void()> Act;
    std::unique_ptr<Ecs::Systems> frame;
};

TEST(WalletUI, InitRegistersTheLabelWithTheWorld) {
    Engine::MemoryKeyValueStore store;
    Frame f(store);
    f.Build();
    WalletUI& label = f.Label(WalletType::Player);
    // The loop alone would pass with no view at all, so the views are counted.
    int views = 0;
    for (int e : f.world.Filter<Ecs::Inc<Modules::Currency::WalletUIView>>()) {
        EXPECT_EQ(f.world.Get<Modules::Currency::WalletUIView>(e).View.Get(), &label);
        ++views;
    }
    EXPECT_EQ(views, 1);
}

TEST(WalletUI, AChangeRefreshesEveryLabelInTheSameFrame) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("c_wallet_0", 3);
    Frame f(store);
    f.Build();
    WalletUI& top = f.Label(WalletType::Player, "Top");
    WalletUI& shop = f.Label(WalletType::Player, "Shop");
    WalletUI& reward = f.Label(WalletType::RoundReward, "Reward");

    f.Run([&] { f.Facade().Player().SetAmount(25); });
    EXPECT_EQ(top.Text.Get()->Content, "25");
    EXPECT_EQ(shop.Text.Get()->Content, "25");
    EXPECT_EQ(reward.Text.Get()->Content, "0") << "every label refreshes, not only those of the changed wallet";
    EXPECT_EQ(store.GetInt("c_wallet_0"), 25);
    EXPECT_EQ(f.world.Filter<Ecs::Inc<CurrencyChangedSignal>>().Count(), 0)
        << "removed at the end of the frame";
}

TEST(WalletUI, LabelsAreLeftAloneInFramesWithoutChangeOrRefresh) {
    Engine::MemoryKeyValueStore store;
    Frame f(store);
    f.Build();
    WalletUI& label = f.Label(WalletType::Player);
    f.Run([&] { f.Facade().Player().SetAmount(5); });
    ASSERT_EQ(label.Text.Get()->Content, "5");

    // A text that no refresh would write. The wallet holds 6 by the time of the next frame, so a
    // refresh would show up as "6".
    label.Text.Get()->Content = "stale";
    f.Facade().BindWorld(nullptr); // a change nobody announces
    f.Facade().Player().SetAmount(6);
    f.Run();
    EXPECT_EQ(label.Text.Get()->Content, "stale");
}

TEST(WalletUI, AScreenRefreshUpdatesLabelsWithoutAnyChange) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("c_wallet_0", 1234567);
    Frame f(store);
    f.Build();
    WalletUI& label = f.Label(WalletType::Player);
    // Neither Init nor a quiet first frame fills a label in: it stays "unset" although the wallet
    // already holds 1234567.
    f.Run();
    ASSERT_EQ(label.Text.Get()->Content, "unset");

    // A UIUpdate on a new entity asks for the refresh. No currency signal is involved, so this is
    // a second, separate way for a label to get its text.
    f.Run([&] { f.world.Get<UICoreECS::UIUpdate>(f.world.NewEntity()); });
    EXPECT_EQ(label.Text.Get()->Content, "1234567") << "plain decimal, no grouping";
}

TEST(WalletUI, NegativeAmountsShowWithTheirSign) {
    Engine::MemoryKeyValueStore store;
    Frame f(store);
    f.Build();
    WalletUI& label = f.Label(WalletType::Player);
    f.Run([&] { f.Facade().Player().SetAmount(-40); });
    EXPECT_EQ(label.Text.Get()->Content, "-40");
}

TEST(WalletUI, AChangeAfterTheCurrencyGroupShowsInTheNextFrame) {
    Engine::MemoryKeyValueStore store;
    Frame f(store);
    f.Build();
    WalletUI& label = f.Label(WalletType::Player);
    f.Run();
    // Between two runs (a button press, say): the signal waits for the next currency run.
    f.Facade().Player().SetAmount(8);
    EXPECT_EQ(label.Text.Get()->Content, "unset");
    // The signal is still there, because its removal comes at the end of a run, after the currency
    // group has seen it.
    f.Run();
    EXPECT_EQ(label.Text.Get()->Content, "8");
}

TEST(WalletUI, LabelsWhoseObjectIsGoneAreSkipped) {
    Engine::MemoryKeyValueStore store;
    Frame f(store);
    f.Build();
    WalletUI& gone = f.Label(WalletType::Player, "Gone");
    WalletUI& kept = f.Label(WalletType::Player, "Kept");
    // `gone` must not be used from here on. The frame has to get past the destroyed label and
    // still update the other one.
    f.scenes.DestroyImmediate(gone.GetSceneObject());
    f.Run([&] { f.Facade().Player().SetAmount(2); });
    EXPECT_EQ(kept.Text.Get()->Content, "2");
}

TEST(WalletUI, ALabelOfAWalletTheFacadeLacksIsReportedOnce) {
    Engine::MemoryKeyValueStore store;
    Frame f(store);
    f.Build();
    WalletUI& bad = f.Label(static_cast<WalletType>(7), "Bad");
    WalletUI& good = f.Label(WalletType::Player, "Good");
    // Both frames refresh the labels and meet the bad one, yet one message is expected, and it
    // must not keep "Good" from reaching 2.
    Engine::Log::ScopedCapture log;
    f.Run([&] { f.Facade().Player().SetAmount(1); });
    f.Run([&] { f.Facade().Player().SetAmount(2); });
    EXPECT_EQ(bad.Text.Get()->Content, "unset");
    EXPECT_EQ(good.Text.Get()->Content, "2");
    EXPECT_EQ(log.Count("WalletUI on 'Bad' shows wallet 7, but there are only 3 wallets"), 1);
}

// --- provider and installer -------------------------------------------------------------------

TEST(CurrencyProvider, BuildsTheCurrencyGroupAndRemovesTheSignalAtTheEndOfTheFrame) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    Ecs::World world;
    Ecs::Systems main(world);
    Ecs::Systems endFrame(world, "EndFrame");
    // The provider is a temporary that dies with this statement, so the group must not depend on
    // it afterwards.
    auto group = CurrencyProvider().GetSystems(world, endFrame, main);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "currency");
    EXPECT_EQ(group->Describe(), (std::vector<std::string>{Ecs::TypeName<WalletUISystem>()}));
    // The removal belongs to "EndFrame" and not to the currency group, so groups that run between
    // the two can still see the signal.
    EXPECT_EQ(endFrame.Describe(),
              (std::vector<std::string>{"DelHere " + Ecs::TypeName<CurrencyChangedSignal>()}));
}

TEST(CurrencyProvider, WithoutAnApplicationContainerItMakesItsOwnFacadeBoundToTheWorld) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("c_wallet_0", 12);
    store.SetInt("c_wallet_1", 4);
    ScopedPrefs prefs(store);
    // A container left alive by another test would make the provider take that container's facade
    // instead of making one.
    ASSERT_EQ(AppContainer::Instance(), nullptr);
    Ecs::World world;
    Ecs::Systems main(world);
    Ecs::Systems endFrame(world, "EndFrame");
    auto group = CurrencyProvider().GetSystems(world, endFrame, main);

    WalletsFacade* facade = main.GetShared<WalletsFacade>();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->Wallets().size(), 3u);
    EXPECT_EQ(facade->Player().Amount(), 12) << "the player's coins are read when the provider runs";
    // The stored 4 is not restored, since the round reward is a session wallet.
    EXPECT_EQ(facade->RoundReward().Amount(), 0);
    facade->Player().SetAmount(13);
    EXPECT_EQ(world.Filter<Ecs::Inc<CurrencyChangedSignal>>().Count(), 1);
}

// The application scene: an application container with the currency installer.
struct AppScene {
    explicit AppScene(int totalWallets = 3) {
        scenes.CreateScene("App", 0);
        Engine::SceneObject& object = scenes.CreateObject("App");
        // Inactive while it is put together: the container must not wake before the installer has
        // its count and is in the container's list.
        object.SetActive(false);
        container = &object.AddComponent<AppContainer>();
        auto& installer = object.AddComponent<CurrencyInstaller>();
        installer._totalWallets = totalWallets;
        container->_monoInstallers.push_back(
            Engine::Ref<Modules::Root::ContainerComponentModel::AMonoInstaller>(
                static_cast<Modules::Root::ContainerComponentModel::AMonoInstaller*>(&installer)));
        object.SetActive(true); // the container installs on creation
    }
    std::shared_ptr<WalletsFacade> Facade() const { return container->Component<WalletsFacade>(); }

    Engine::SceneManager scenes;
    // Belongs to its scene object, so it is valid only as long as `scenes`.
    AppContainer* container = nullptr;
};

TEST(CurrencyProvider, UsesTheApplicationFacadeReadAtStartUpAndBindsItToTheWorld) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("c_wallet_0", 30);
    ScopedPrefs prefs(store);
    AppScene app;
    std::shared_ptr<WalletsFacade> installed = app.Facade();
    ASSERT_NE(installed, nullptr);
    store.SetInt("c_wallet_0", 99); // storage is not read again after start-up

    Ecs::World world;
    Ecs::Systems main(world);
    Ecs::Systems endFrame(world, "EndFrame");
    auto group = CurrencyProvider().GetSystems(world, endFrame, main);
    // Compares addresses: the game has to work on the application's own facade, not on a copy with
    // equal amounts.
    EXPECT_EQ(main.GetShared<WalletsFacade>(), installed.get());
    EXPECT_EQ(installed->Player().Amount(), 30);
    installed->Player().SetAmount(31);
    // The installer makes its wallets without a world, so a signal here proves that the provider
    // bound them to this one.
    EXPECT_EQ(world.Filter<Ecs::Inc<CurrencyChangedSignal>>().Count(), 1);
}

TEST(CurrencyProvider, TheApplicationFacadeOutlivesTheGameWorld) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    AppScene app;
    std::shared_ptr<WalletsFacade> facade = app.Facade();
    {
        auto world = std::make_unique<Ecs::World>();
        auto main = std::make_unique<Ecs::Systems>(*world);
        auto endFrame = std::make_unique<Ecs::Systems>(*world, "EndFrame");
        main->Add(CurrencyProvider().GetSystems(*world, *endFrame, *main));
        main->Add(std::move(endFrame));
        main->Init();
        main->Run();
        main->Destroy(); // the start-up object destroys the groups, then the world
        world->Destroy();
    }
    // The world is deleted by now, so the teardown must have unbound the wallets. Otherwise the
    // next change would raise its signal in a dead world.
    for (const auto& wallet : facade->Wallets()) EXPECT_EQ(wallet.GetWorld(), nullptr);
    facade->Player().SetAmount(5); // after the game scene is gone: saved, announced to nobody
    EXPECT_EQ(store.GetInt("c_wallet_0"), 5);
}

struct InstallerCase {
    int TotalWallets;
    // The configured count, but at least 3: 5 gives 5, while 2 and -4 give 3.
    std::size_t Made;
    // True when the count was too low and had to be raised.
    bool Reported;
};

class CurrencyInstallerCount : public ::testing::TestWithParam<InstallerCase> {};

TEST_P(CurrencyInstallerCount, MakesTheConfiguredWalletsButNeverFewerThanTheGameNeeds) {
    const InstallerCase& c = GetParam();
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    // Must exist before the AppScene, whose constructor already runs the installer.
    Engine::Log::ScopedCapture log;
    AppScene app(c.TotalWallets);
    std::shared_ptr<WalletsFacade> facade = app.Facade();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->Wallets().size(), c.Made);
    for (const auto& wallet : facade->Wallets()) EXPECT_EQ(wallet.GetWorld(), nullptr);
    EXPECT_EQ(log.Count("CurrencyInstaller on 'App': _totalWallets is " + std::to_string(c.TotalWallets)),
              c.Reported ? 1 : 0);
}

// The low counts are set on the component in code; a template that asks for 2 is refused when it
// loads.
INSTANTIATE_TEST_SUITE_P(Counts, CurrencyInstallerCount,
                         ::testing::Values(InstallerCase{3, 3, false}, InstallerCase{5, 5, false},
                                           InstallerCase{2, 3, true}, InstallerCase{0, 3, true},
                                           InstallerCase{-4, 3, true}));

} // namespace
