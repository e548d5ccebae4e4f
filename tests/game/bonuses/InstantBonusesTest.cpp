// The bonuses that act once when taken: more health (the maximum recomputed, the health raised by the
// difference), healing to full and the money bonus, alone and behind the bonus application that
// raises their signals.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "currency/WalletsFacade.h"
#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/bonuses/AddMoneyProcessing.h"
#include "game/bonuses/AddMoreHPProcessing.h"
#include "game/bonuses/HealProcessing.h"
#include "game/bonuses/NewUpgradeProcessing.h"
#include "game/bonuses/PlayerUpgradesReset.h"
#include "game/player/PlayerStage.h"
#include "game/upgrades/Components.h"

namespace {

using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::Data::PlayerUpgradeType;
namespace C = Modules::RP::PlayerUpgrade::Components;
namespace S = Modules::RP::PlayerUpgrade;

// The archer stage with the three instant systems in their order, optionally behind the bonus
// reset and application systems, and a wallet facade.
struct Instant : PlayerTest::Stage {
    // The archer is made last, after the configuration is filled in and the systems are added.
    // Without the application systems a test raises the instant signals itself; with them it
    // starts from a choice or a spawned level.
    explicit Instant(bool withApplication = false) {
        config->PlayerHP = 100.0f;
        // The table is read by bonus level, 1.2 for level 1 and 1.5 for level 2. Each health
        // purchase adds a further 0.1, so level 1 with two purchases gives 100 × 1.2 × 1.2 = 144.
        config->PlayerHPMultiplier = {1.2f, 1.5f};
        config->HealthUpgradeValue = 0.1f;
        config->AddMoneyBonus = 25;
        config->FirstWorldLevels = 5;
        config->NextWorldEachLevel = 10;
        // Reset and application come before the instant systems, so the signals they raise are
        // handled in the same frame.
        if (withApplication) {
            game.Add<S::PlayerUpgradesReset>();
            game.Add<S::NewUpgradeProcessing>();
        }
        // The maximum is recomputed before healing, so a heal in the same frame fills the new
        // maximum and not the old one.
        game.Add<S::AddMoreHPProcessing>();
        game.Add<S::HealProcessing>();
        game.Add<S::AddMoneyProcessing>();
        game.Inject(wallets);
        archer = MakeArcher();
    }
    // One frame, then the end-of-frame removal of the bonus signals.
    void Step() {
        Frame();
        // The four pools have different types, and the casts to their common base let one loop
        // empty them.
        for (auto* pool : {static_cast<Ecs::IPool*>(&world.GetPool<C::AddMoreHPSignal>()),
                           static_cast<Ecs::IPool*>(&world.GetPool<C::HealSignal>()),
                           static_cast<Ecs::IPool*>(&world.GetPool<C::AddMoneySignal>()),
                           static_cast<Ecs::IPool*>(&world.GetPool<C::NewUpgradeSignal>())})
            pool->DelAll();
    }
    template <class T> void Raise(int times = 1) {
        for (int i = 0; i < times; ++i) world.Add<T>(world.NewEntity());
    }
    // The archer's bar at `max` with `hp` current health.
    void SetHealth(float max, float hp) {
        // The maximum goes in first, so a health such as 130 is set against a bar that already
        // reaches 200.
        BarOf(archer).SetMaxValue(max);
        PlayerOf(archer).SetHP(hp);
    }

    std::shared_ptr<Modules::Currency::WalletsFacade> wallets =
        std::make_shared<Modules::Currency::WalletsFacade>(3);
    int archer = -1;
};

struct MoreHPCase {
    const char* Name;
    int MoreHPLevel;
    int HealthBought;
    float BarMax, HP; // before the signal
    float ExpectedMax, ExpectedHP;
};

// Lets a failure print the readable case name. The generated test names use the index instead,
// because gtest names may not contain spaces.
void PrintTo(const MoreHPCase& c, std::ostream* os) {
    *os << c.Name;
}

class MoreHP : public ::testing::TestWithParam<MoreHPCase> {};

TEST_P(MoreHP, MaximumFromBonusAndPurchasesAndHealthRaisedByTheDifference) {
    const MoreHPCase& c = GetParam();
    Instant stage;
    stage.upgrades->MoreHPLevel = c.MoreHPLevel;
    stage.upgrades->HealthBought = c.HealthBought;
    stage.SetHealth(c.BarMax, c.HP);
    // Several signals in one frame stand for one recomputation from the current levels.
    stage.Raise<C::AddMoreHPSignal>(2);
    stage.Step();
    EXPECT_FLOAT_EQ(stage.BarOf(stage.archer).GetMaxValue(), c.ExpectedMax);
    // In the first case the maximum rises from 100 to 144, so the health goes from 80 to 80 + 44 =
    // 124.
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, c.ExpectedHP) << "two signals act once";
    // The new health must also reach the store, not just the archer.
    EXPECT_FLOAT_EQ(PlayerDataSerializer::GetHP(), c.ExpectedHP);
}

// In the second case the bar falls from 200 to 144, yet the health rises from 130 to the cap of
// 144 and is not lowered by 56. In the third, level 7 lies beyond the two-entry table and uses
// 1.5. In the fourth, level 0 has multiplier 1, leaving 100 × 1.2 = 120 from the purchases.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoreHP,
    ::testing::Values(MoreHPCase{"bonus and purchases", 1, 2, 100, 80, 144, 124},
                      MoreHPCase{"capped at the new maximum", 1, 2, 200, 130, 144, 144},
                      MoreHPCase{"level past the table uses the last", 7, 0, 100, 100, 150, 150},
                      MoreHPCase{"reset: the maximum drops and so may the health", 0, 2, 144, 144, 120, 120},
                      MoreHPCase{"level 0 without purchases", 0, 0, 100, 40, 100, 40}),
    [](const ::testing::TestParamInfo<MoreHPCase>& info) { return std::to_string(info.index); });

TEST(InstantBonuses, HealingFillsTheBarsMaximumOnlyInAFrameWithTheSignal) {
    Instant stage;
    stage.SetHealth(144, 50);
    stage.Step();
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, 50) << "no signal, no healing";
    stage.Raise<C::HealSignal>();
    stage.Step();
    // The target is the bar's own maximum of 144 and not the configured 100.
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, 144);
}

TEST(InstantBonuses, MoneyIsPaidOncePerFrameAndStored) {
    Instant stage;
    stage.wallets->Player().SetAmount(10);
    // Two signals in one frame pay a single bonus: 10 + 25 = 35, where paying for each would give
    // 60. The second Step finds no signal and pays nothing.
    stage.Raise<C::AddMoneySignal>(2);
    stage.Step();
    EXPECT_EQ(stage.wallets->Player().Amount(), 35);
    stage.Step();
    EXPECT_EQ(stage.wallets->Player().Amount(), 35);
    // A new facade has no memory of the payment, so its amount can come only from storage.
    Modules::Currency::WalletsFacade reread(3);
    EXPECT_EQ(reread.Player().Amount(), 35) << "the payment is written to storage";
}

TEST(InstantBonuses, TakenBonusesActInTheirFrame) {
    Instant stage(true);
    stage.SetHealth(100, 70);
    const auto choose = [&](PlayerUpgradeType type) {
        stage.world.Add<C::NewUpgradeSignal>(stage.world.NewEntity()).Upgrade = type;
    };
    choose(PlayerUpgradeType::MoreHP);
    choose(PlayerUpgradeType::Money);
    stage.Step();
    // Without purchases the maximum becomes 100 × 1.2 = 120, and the health follows by the same
    // 20, from 70 to 90.
    EXPECT_FLOAT_EQ(stage.BarOf(stage.archer).GetMaxValue(), 120);
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, 90);
    EXPECT_EQ(stage.wallets->Player().Amount(), 25);
    // Heal is taken one frame later, since in the same frame it would hide the step to 90.
    choose(PlayerUpgradeType::Heal);
    stage.Step();
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, 120);
}

TEST(InstantBonuses, AWorldsFirstLevelDropsTheMaximumAndHealsToIt) {
    Instant stage(true);
    stage.upgrades->HealthBought = 2;
    std::vector<int32_t> stored(15, 0);
    stored[static_cast<int>(PlayerUpgradeType::MoreHP)] = 1;
    // This stage has no PlayerUpgradesInit to load the stored array, so the stored level and the
    // one in memory are set separately and must agree.
    PlayerDataSerializer::SaveBonuses(stored);
    stage.upgrades->MoreHPLevel = 1;
    stage.SetHealth(144, 60);
    Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 5; // the second world's first level
    stage.world.Add<Modules::LevelSpawner::LevelSpawnedSignal>(stage.world.NewEntity());
    stage.Step();
    EXPECT_EQ(stage.upgrades->MoreHPLevel, 0);
    // The bonus level is cleared but the two purchases remain, so the maximum is 100 × 1.2 = 120.
    // The health then goes from 60 to that new maximum.
    EXPECT_FLOAT_EQ(stage.BarOf(stage.archer).GetMaxValue(), 120);
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, 120);
    EXPECT_EQ(stage.wallets->Player().Amount(), 0) << "the reset pays no money";
    // The level is static and would otherwise be seen by later tests.
    Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 0;
}

} // namespace
