// The upgrade shop: prices for the counts bought, purchases with and without the coins, the restore
// at start-up, the offers' labels and covers, and the affordability refresh late in the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "currency/Components.h"
#include "currency/WalletsFacade.h"
#include "data/config/GameConfigAsset.h"
#include "data/progress/PlayerDataSerializer.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "game/upgradeshop/ShopPrices.h"
#include "game/upgradeshop/UpdateShopsAvailableSystem.h"
#include "game/upgradeshop/UpgradeBoughtProcessing.h"
#include "game/upgradeshop/UpgradesShopInit.h"
#include "game/upgradeshop/UpgradesShopUI.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"

namespace {

using Modules::RP::Data::BoughtUpgradeType;
using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::PlayerUpgrade::UI::UpgradesButtonUI;
using Modules::RP::PlayerUpgrade::UI::UpgradesShopUI;
namespace C = Modules::RP::PlayerUpgrade::Components;

// A world with the shop's three systems in their schedule order, the wallets and a shop screen of
// three offers; Step runs a frame and the end-of-frame removals.
struct Shop {
    // SetPrefs installs a process-wide store, which PlayerDataSerializer then reads and writes, so
    // only one Shop should be alive at a time. The costs are round, distinct numbers so that an
    // expected price shows which offer it came from.
    Shop() {
        Engine::SetPrefs(&store);
        scenes.CreateScene("Main", 1);
        config->HealthUpgradeCost = 100;
        config->HealthUpgradeValue = 0.1f;
        config->DamageUpgradeCost = 150;
        config->DamageUpgradeValue = 0.25f;
        config->MoneyUpgradeCost = 80;
        config->MoneyUpgradeValue = 0.05f;
        config->BarrelCost = 100;
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the store still exists.
    ~Shop() { Engine::SetPrefs(nullptr); }

    // Kept apart from the constructor so a test can set counts, coins and the stored array before
    // the systems initialise. It must be called before the first Step or Run. The order of the Add
    // calls is the order of a frame: a new screen is prepared, purchases are processed, and the
    // covers are refreshed last, so they reflect the coins left after that frame's purchases.
    void Build() {
        game.Inject<Modules::RP::Data::GameConfig>(*config);
        game.Inject(upgrades);
        game.Inject(wallets);
        game.Add<Modules::RP::PlayerUpgrade::UI::Systems::UpgradesShopInit>();
        game.Add<Modules::RP::PlayerUpgrade::Systems::UpgradeBoughtProcessing>();
        game.Add<Modules::RP::UI::Systems::UpdateShopsAvailableSystem>();
        game.Init();
    }
    // Wires by hand the references that a loaded screen would carry. Cost and Value read the two
    // texts back, and Covered reads whether the fade object is active.
    UpgradesButtonUI& Offer(Engine::SceneObject& parent, const std::string& name) {
        Engine::SceneObject& object = scenes.CreateObject(name, &parent);
        auto& offer = object.AddComponent<UpgradesButtonUI>();
        offer._button = object.AddComponent<Engine::Button>();
        offer._cost = scenes.CreateObject("Cost", &object).AddComponent<Engine::Text>();
        offer._upgradeValue = scenes.CreateObject("Value", &object).AddComponent<Engine::Text>();
        offer._fade = &scenes.CreateObject("Fade", &object);
        return offer;
    }
    // A shop screen, initialised as the screen system does when it creates the screen.
    UpgradesShopUI& MakeShop() {
        Engine::SceneObject& root = scenes.CreateObject("Shop");
        auto& shop = root.AddComponent<UpgradesShopUI>();
        shop._health = Offer(root, "Health");
        shop._damage = Offer(root, "Damage");
        shop._coins = Offer(root, "Coins");
        // The screen gets an entity of its own. Its offers are filled in by the systems, so a test
        // runs a frame before reading the labels.
        shop.Init(world, world.NewEntity());
        return shop;
    }
    // Signals last for one frame: without these removals the next Step would process the same
    // purchase again. A test that wants to count the signals raised in a frame calls game.Run()
    // directly, since Step has already deleted them on return.
    void Step() {
        game.Run();
        world.GetPool<C::UpgradeBoughtSignal>().DelAll();
        world.GetPool<C::AddMoreHPSignal>().DelAll();
        world.GetPool<Modules::Currency::CurrencyChangedSignal>().DelAll();
    }
    // Each call puts its signal on a new entity, so several purchases can wait for the same frame.
    // With load set, the signal asks for the stored count to be restored instead of for a
    // purchase.
    void Buy(BoughtUpgradeType type, bool load = false) {
        auto& signal = world.Get<C::UpgradeBoughtSignal>(world.NewEntity());
        signal.BoughtUpgradeType = type;
        signal.LoadUpgrades = load;
    }
    int Coins() const { return wallets->Player().Amount(); }
    void SetCoins(int coins) { wallets->Player().SetAmount(coins); }
    int MoreHPSignals() { return world.Filter<Ecs::Inc<C::AddMoreHPSignal>>().Count(); }
    // Goes through the button's own pointer handler, so the link from button to purchase signal is
    // tested too.
    static void Click(UpgradesButtonUI& offer) { offer.GetButton()->OnPointerClick(Engine::PointerEventData{}); }
    static std::string Cost(const UpgradesButtonUI& offer) { return offer._cost.Get()->Content; }
    static std::string Value(const UpgradesButtonUI& offer) { return offer._upgradeValue.Get()->Content; }
    static bool Covered(const UpgradesButtonUI& offer) { return offer._fade.Get()->ActiveSelf(); }

    Engine::MemoryKeyValueStore store;
    Engine::SceneManager scenes;
    // The systems and the wallets hold on to this world, so it is declared before them and
    // destroyed after them.
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    std::shared_ptr<Modules::RP::Data::GameConfigAsset> config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> upgrades = std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::shared_ptr<Modules::Currency::WalletsFacade> wallets =
        std::make_shared<Modules::Currency::WalletsFacade>(3, &world);
};

struct PriceCase {
    BoughtUpgradeType Type;
    int Bought;
    int Expected;
};

// Health and money cost the base price times the count plus one: two health upgrades bought give
// 100 x 3 = 300, four money upgrades 80 x 5 = 400. Damage is multiplied by the count alone, so the
// first is free and the fourth costs 150 x 3 = 450.
TEST(UpgradePrices, GrowWithTheCountAndTheFirstDamageUpgradeIsFree) {
    Shop s;
    const std::vector<PriceCase> cases = {
        {BoughtUpgradeType::Health, 0, 100}, {BoughtUpgradeType::Health, 2, 300},
        {BoughtUpgradeType::Damage, 0, 0},   {BoughtUpgradeType::Damage, 1, 150},
        {BoughtUpgradeType::Damage, 3, 450}, {BoughtUpgradeType::Money, 0, 80},
        {BoughtUpgradeType::Money, 4, 400},
    };
    for (const PriceCase& c : cases)
        EXPECT_EQ(Modules::RP::PlayerUpgrade::NextPrice(*s.config, c.Type, c.Bought), c.Expected)
            << "type " << static_cast<int>(c.Type) << " with " << c.Bought << " bought";
    // 100 x 2147483601 is far beyond a 32-bit int, so the product has to be formed in a wider type
    // before it is limited to 2147483647.
    EXPECT_EQ(Modules::RP::PlayerUpgrade::NextPrice(*s.config, BoughtUpgradeType::Health, 2147483600), 2147483647)
        << "a price beyond the integer range is clamped, not wrapped to a negative price";
}

TEST(UpgradeShop, FirstFrameShowsPricesValuesAndCoversForTheStoredCounts) {
    Shop s;
    // The counts go straight into the record, with no restore signal, so the labels can only come
    // from the preparation of the new screen.
    s.upgrades->HealthBought = 2;
    s.upgrades->DamageBought = 0;
    s.upgrades->MoneyBought = 3;
    s.SetCoins(299);
    s.Build();
    UpgradesShopUI& shop = s.MakeShop();
    s.Step();
    EXPECT_EQ(Shop::Cost(*shop._health.Get()), "300");
    EXPECT_EQ(Shop::Value(*shop._health.Get()), "+20%");
    EXPECT_TRUE(Shop::Covered(*shop._health.Get())) << "299 coins do not pay 300";
    EXPECT_EQ(Shop::Cost(*shop._damage.Get()), "0");
    EXPECT_EQ(Shop::Value(*shop._damage.Get()), "+0%");
    EXPECT_FALSE(Shop::Covered(*shop._damage.Get()));
    EXPECT_EQ(Shop::Cost(*shop._coins.Get()), "320");
    // Three bought at 0.05 each make 15%, while the price of the next one is 80 x 4 = 320.
    EXPECT_EQ(Shop::Value(*shop._coins.Get()), "+15%");
    EXPECT_EQ(s.world.Filter<Ecs::Inc<C::UpgradesShopUISpawnedTag>>().Count(), 0) << "prepared once";
}

struct PurchaseCase {
    const char* Name;
    BoughtUpgradeType Type;
    int BoughtBefore;
    int Coins;
    int BoughtAfter;
    int CoinsAfter;
};

TEST(UpgradeShop, APurchaseNeedsTheCoinsOfTheNextPrice) {
    const std::vector<PurchaseCase> cases = {
        {"health at exactly the price", BoughtUpgradeType::Health, 2, 300, 3, 0},
        {"health one coin short", BoughtUpgradeType::Health, 2, 299, 2, 299},
        {"the first damage upgrade with no coins", BoughtUpgradeType::Damage, 0, 0, 1, 0},
        {"the second damage upgrade one coin short", BoughtUpgradeType::Damage, 1, 149, 1, 149},
        {"coins upgrade with change left", BoughtUpgradeType::Money, 1, 200, 2, 40},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Shop s;
        std::vector<int32_t> stored = {0, 0, 0};
        // The stored array is indexed by the numeric value of the type: health, damage, money.
        stored[static_cast<int>(c.Type)] = c.BoughtBefore;
        PlayerDataSerializer::SetBoughtUpgrades(stored);
        // BoughtCount returns a reference into the record, so it can be assigned. Record and store
        // start from the same count; otherwise the comparison of the stored array below could fail
        // for a refused purchase.
        Modules::RP::PlayerUpgrade::BoughtCount(*s.upgrades, c.Type) = c.BoughtBefore;
        s.SetCoins(c.Coins);
        s.Build();
        s.Buy(c.Type);
        // Run instead of Step, because Step would delete the health signal counted below.
        s.game.Run();
        EXPECT_EQ(Modules::RP::PlayerUpgrade::BoughtCount(*s.upgrades, c.Type), c.BoughtAfter);
        EXPECT_EQ(s.Coins(), c.CoinsAfter);
        stored[static_cast<int>(c.Type)] = c.BoughtAfter;
        // Checked for refused purchases as well, where the stored array must stay as it was.
        EXPECT_EQ(PlayerDataSerializer::GetBoughtUpgrades(), stored);
        const bool boughtHealth = c.Type == BoughtUpgradeType::Health && c.BoughtAfter > c.BoughtBefore;
        EXPECT_EQ(s.MoreHPSignals(), boughtHealth ? 1 : 0) << "only a health purchase raises the maximum health";
    }
}

TEST(UpgradeShop, AClickBuysAndPopsTheOfferWhoseCoverFollowsTheCoinsLeft) {
    Shop s;
    // Created before the purchase so that the pop has a manager to run in and can be looked up
    // there afterwards.
    Engine::TweenManager tweens;
    s.SetCoins(250);
    s.Build();
    UpgradesShopUI& shop = s.MakeShop();
    s.Step();
    UpgradesButtonUI& health = *shop._health.Get();
    EXPECT_FALSE(Shop::Covered(health));
    Shop::Click(health);
    EXPECT_EQ(s.upgrades->HealthBought, 0) << "the click only raises the signal";
    // The first health upgrade costs 100, so 250 coins become 150 and the next price becomes 200.
    s.Step();
    EXPECT_EQ(s.upgrades->HealthBought, 1);
    EXPECT_EQ(s.Coins(), 150);
    EXPECT_EQ(Shop::Cost(health), "200");
    EXPECT_EQ(Shop::Value(health), "+10%");
    EXPECT_TRUE(Shop::Covered(health)) << "150 coins left do not pay 200, seen at the end of the purchase frame";
    EXPECT_FALSE(Shop::Covered(*shop._coins.Get())) << "150 still pay the coins upgrade's 80";
    EXPECT_TRUE(tweens.IsTweening(health.GetTransform())) << "a purchase pops the offer";
    EXPECT_FALSE(tweens.IsTweening(shop._damage.Get()->GetTransform()));

    // The handler is called directly although the cover is shown, so the refusal rests on the
    // price check: 150 is less than 200.
    Shop::Click(health);
    s.Step();
    EXPECT_EQ(s.upgrades->HealthBought, 1) << "a click without the coins changes nothing";
    EXPECT_EQ(s.Coins(), 150);

    s.SetCoins(200); // e.g. a kill reward
    s.Step();
    EXPECT_FALSE(Shop::Covered(health)) << "coins equal to the price uncover the offer in the frame they arrive";
}

// Each signal must see the count and coins left by the one before: 350 - 100 = 250, then 250 - 200
// = 50. If all three were priced at the start of the frame, they would cost 100 each and all go
// through.
TEST(UpgradeShop, SeveralPurchasesInOneFramePayOneAfterTheOther) {
    Shop s;
    s.SetCoins(350);
    s.Build();
    s.Buy(BoughtUpgradeType::Health);
    s.Buy(BoughtUpgradeType::Health);
    s.Buy(BoughtUpgradeType::Health);
    s.Step();
    EXPECT_EQ(s.upgrades->HealthBought, 2) << "100 + 200 paid, the third (300) no longer affordable";
    EXPECT_EQ(s.Coins(), 50);
    EXPECT_EQ(PlayerDataSerializer::GetBoughtUpgrades(), (std::vector<int32_t>{2, 0, 0}));
}

TEST(UpgradeShop, TheRestoreTakesTheStoredCountsWithoutPayingOrPopping) {
    Shop s;
    Engine::TweenManager tweens;
    // Only the store holds the counts here and the record is still at zero, so the values checked
    // below must have been read from the store.
    PlayerDataSerializer::SetBoughtUpgrades(std::vector<int32_t>{2, 0, 3});
    s.SetCoins(10);
    s.Build();
    UpgradesShopUI& shop = s.MakeShop();
    s.Buy(BoughtUpgradeType::Health, true);
    s.Buy(BoughtUpgradeType::Money, true);
    // The screen is prepared earlier in this same frame, while the record is still at zero, so the
    // prices 300 and 320 show that the restore refreshes the labels. Run keeps the health signal
    // alive for counting.
    s.game.Run();
    EXPECT_EQ(s.upgrades->HealthBought, 2);
    EXPECT_EQ(s.upgrades->MoneyBought, 3);
    EXPECT_EQ(s.Coins(), 10);
    EXPECT_EQ(s.MoreHPSignals(), 1) << "the restored health count raises the maximum health";
    EXPECT_EQ(PlayerDataSerializer::GetBoughtUpgrades(), (std::vector<int32_t>{2, 0, 3}));
    EXPECT_EQ(Shop::Cost(*shop._health.Get()), "300");
    EXPECT_EQ(Shop::Cost(*shop._coins.Get()), "320");
    EXPECT_FALSE(tweens.IsTweening(shop._health.Get()->GetTransform())) << "a restore does not pop";
}

TEST(UpgradeShop, AnUnreadableStoredArrayDoesNotWipeTheCountsOfThisSession) {
    Shop s;
    s.upgrades->HealthBought = 2;
    // The purchase has to save the counts from the record. Starting from the stored array would
    // lose the two health upgrades, since it cannot be decoded.
    s.store.SetString(std::string(PlayerDataSerializer::BOUGHT_UPGRADES_SAVE_KEY), "not base64 at all");
    s.Build();
    // The first damage upgrade is free, so no coins need to be set.
    s.Buy(BoughtUpgradeType::Damage);
    s.Step();
    EXPECT_EQ(PlayerDataSerializer::GetBoughtUpgrades(), (std::vector<int32_t>{2, 1, 0}));
}

TEST(UpgradesButtonUI, ShowsTheBonusAsRoundedPercentHalvesToEven) {
    Shop s;
    Engine::SceneObject& root = s.scenes.CreateObject("Root");
    UpgradesButtonUI& offer = s.Offer(root, "Offer");
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to the even
    // neighbours 12 and 38. Rounding halves up would give 13 for the first. 0.1f * 3.0f is not
    // exactly 0.3, so the percentage must be rounded before it is shown.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.1f * 3.0f, "+30%"}, {0.0f, "+0%"}, {0.125f, "+12%"}, {0.375f, "+38%"}, {2.5f, "+250%"}};
    for (const auto& [value, shown] : cases) {
        offer.SetUpgradesValue(value);
        EXPECT_EQ(Shop::Value(offer), shown) << value;
    }
    // Called before any SetCost, so an unset price must be told apart from a price of zero, which
    // is set next.
    offer.SetAvailable(0);
    EXPECT_FALSE(Shop::Covered(offer)) << "no price set: never covered";
    offer.SetCost(0);
    offer.SetAvailable(0);
    EXPECT_FALSE(Shop::Covered(offer)) << "a free offer is affordable with no coins";
}

} // namespace
