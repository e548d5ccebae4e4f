// Bonus levels through their life: restored at start-up, applied on choice, cleared at a world's
// first level; what each bonus type puts into effect and what is stored afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/config/GameConfig.h"
#include "data/progress/PlayerDataSerializer.h"
#include "game/bonuses/NewUpgradeProcessing.h"
#include "game/bonuses/PlayerUpgradesInit.h"
#include "game/bonuses/PlayerUpgradesReset.h"
#include "levelspawner/Components.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "data/progress/ProgressionInfo.h"

namespace {

using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::Data::PlayerUpgradeType;
namespace C = Modules::RP::PlayerUpgrade::Components;

// Each test gets an empty in-memory store, installed as the global preferences in the constructor,
// so PlayerDataSerializer reads and writes it. A test usually calls Start once, then alternates
// Choose and Frame, and checks the shared upgrades, the signal counts of the last frame and the
// stored array.
struct Bonuses : ::testing::Test {
    Bonuses() {
        Engine::SetPrefs(&store);
        // With these sizes world 1 holds level indices 0-4, world 2 holds 5-14 and world 3 begins
        // at 15. The reset test below picks its levels from these bounds.
        config.FirstWorldLevels = 5;
        config.NextWorldEachLevel = 10;
    }
    ~Bonuses() override {
        // The systems go first, while the world and the store still exist. The global pointer is
        // then cleared, because the store it refers to dies with the fixture.
        game.Destroy();
        Engine::SetPrefs(nullptr);
    }
    // Builds the three systems in their schedule order and initialises them.
    void Start() {
        game.Add<Modules::RP::PlayerUpgrade::PlayerUpgradesReset>();
        game.Add<Modules::RP::PlayerUpgrade::PlayerUpgradesInit>();
        game.Add<Modules::RP::PlayerUpgrade::NewUpgradeProcessing>();
        // The systems work on this very object, not a copy: a later test reads a raised level back
        // from config.
        game.Inject<Modules::RP::Data::GameConfig>(config);
        game.Inject(upgrades);
        game.Init();
    }
    // One frame, then the end-of-frame removal of the signals.
    void Frame() {
        game.Run();
        // The counts must be taken before the pools are emptied below, or they would all be zero.
        signals = {world.GetPool<C::AddMoreHPSignal>().Count(), world.GetPool<C::HealSignal>().Count(),
                   world.GetPool<C::AddMoneySignal>().Count()};
        // A signal lives for one frame. A choice left in its pool could be counted again by the
        // next Run and raise the level twice.
        world.GetPool<C::NewUpgradeSignal>().DelAll();
        world.GetPool<C::AddMoreHPSignal>().DelAll();
        world.GetPool<C::HealSignal>().DelAll();
        world.GetPool<C::AddMoneySignal>().DelAll();
        world.GetPool<C::UpgradeBoughtSignal>().DelAll();
        world.GetPool<Modules::LevelSpawner::LevelSpawnedSignal>().DelAll();
    }
    void Choose(PlayerUpgradeType type) {
        // Each choice has an entity of its own, so two choices of the same type can wait side by
        // side in one frame.
        world.Add<C::NewUpgradeSignal>(world.NewEntity()).Upgrade = type;
    }
    int32_t Stored(PlayerUpgradeType type) {
        // The enum value is the index into the stored array. The lookup has no bounds check, so
        // the whole array must have been written, as it is after the first frame.
        return PlayerDataSerializer::GetBonuses()[static_cast<int>(type)];
    }

    Engine::MemoryKeyValueStore store;
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    Modules::RP::Data::GameConfig config;
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> upgrades =
        std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::vector<int> signals; // AddMoreHP, Heal, AddMoney of the last frame
};

TEST_F(Bonuses, FirstStartStoresTheWallAtLevelOneAndNothingElse) {
    Start();
    Frame();
    // The expected array has its full fifteen slots, so the comparison also checks the stored
    // size.
    std::vector<int32_t> expected(15, 0);
    expected[static_cast<int>(PlayerUpgradeType::StrongWall)] = 1;
    EXPECT_EQ(PlayerDataSerializer::GetBonuses(), expected);
    EXPECT_EQ(upgrades->WallLevel, 1);
    EXPECT_EQ(signals, (std::vector<int>{0, 0, 0}));
}

// PlayerUpgradesReset is left out here, so the wall can come only from the loading path.
TEST_F(Bonuses, ABadOrShortStoredArrayStillGetsTheWall) {
    struct Case {
        const char* Name;
        std::vector<int32_t> Short; // stored as a valid array when Corrupt is empty
        const char* Corrupt;
    };
    const Case cases[] = {{"corrupt text", {}, "!!!"},
                          {"two elements", {0, 0}, ""},
                          {"eleven", std::vector<int32_t>(11, 1), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::MemoryKeyValueStore fresh;
        // A store of its own keeps a case from reading the array that the case before it wrote
        // back.
        Engine::SetPrefs(&fresh);
        if (*c.Corrupt)
            fresh.SetString(PlayerDataSerializer::BONUSES_SAVE_KEY, c.Corrupt);
        else
            PlayerDataSerializer::SaveBonuses(c.Short);
        Ecs::World w;
        Ecs::Systems systems{w, "GWGame"};
        auto levels = std::make_shared<Modules::RP::Data::PlayerUpgrades>();
        systems.Add<Modules::RP::PlayerUpgrade::PlayerUpgradesInit>();
        systems.Add<Modules::RP::PlayerUpgrade::NewUpgradeProcessing>();
        systems.Inject<Modules::RP::Data::GameConfig>(config);
        systems.Inject(levels);
        systems.Init();
        systems.Run();
        EXPECT_EQ(levels->WallLevel, 1);
        // Short[0] is the slot of TripleShoot. The corrupt text gives 0, the two zeros give 0 and
        // the eleven ones give 1, so a short array is extended and not thrown away.
        EXPECT_EQ(levels->TripleShotLevel, c.Short.empty() ? 0 : c.Short[0]) << "what was readable is kept";
        const std::vector<int32_t> stored = PlayerDataSerializer::GetBonuses();
        // This is an assertion that stops the test, because the next line indexes the array.
        ASSERT_EQ(stored.size(), 15u) << "the array is written back whole";
        EXPECT_EQ(stored[static_cast<int>(PlayerUpgradeType::StrongWall)], 1);
        systems.Destroy();
        // The fixture's store is put back before fresh goes out of scope, otherwise the global
        // pointer would refer to a destroyed object.
        Engine::SetPrefs(&store);
    }
}

TEST_F(Bonuses, StoredLevelsAreRestoredWithTheirInstantEffects) {
    std::vector<int32_t> stored(15, 0);
    stored[static_cast<int>(PlayerUpgradeType::Money)] = 1;
    stored[static_cast<int>(PlayerUpgradeType::Heal)] = 2;
    stored[static_cast<int>(PlayerUpgradeType::Ricochet)] = 2;
    stored[static_cast<int>(PlayerUpgradeType::StrongWall)] = 3;
    PlayerDataSerializer::SaveBonuses(stored);
    // Only one of the three bought kinds is above zero, and it stands at 2. One signal is expected
    // for it, not two.
    PlayerDataSerializer::SetBoughtUpgrades(std::vector<int32_t>{0, 2, 0});
    Start();
    // The count is read before Frame, which empties this pool. It shows that the signals are
    // raised during Init.
    EXPECT_EQ(world.GetPool<C::UpgradeBoughtSignal>().Count(), 1) << "one load signal per bought kind";
    Frame();
    EXPECT_EQ(upgrades->RicochetLevel, 2);
    EXPECT_EQ(upgrades->WallLevel, 3);
    // Heal is stored at 2 and still raises a single signal, so the stored level does not multiply
    // the instant effect. MoreHP is stored at 0 and raises none.
    EXPECT_EQ(signals, (std::vector<int>{0, 1, 1})) << "one heal, one money";
    // Restoring passes through the same processing as a choice but must not count as one, or every
    // start would raise the stored levels again.
    EXPECT_EQ(PlayerDataSerializer::GetBonuses(), stored) << "loading changes no level";
}

TEST_F(Bonuses, ChoosingRaisesTheLevelEachTimeEvenTwiceInOneFrame) {
    Start();
    Frame();
    Choose(PlayerUpgradeType::TripleShoot);
    Frame();
    Choose(PlayerUpgradeType::TripleShoot);
    Choose(PlayerUpgradeType::MoreHP);
    // The level of this type is kept in GameConfig and not in PlayerUpgrades, which is why it is
    // checked on config below.
    Choose(PlayerUpgradeType::DecreasesActiveItemActivation);
    Frame();
    EXPECT_EQ(upgrades->TripleShotLevel, 2);
    EXPECT_EQ(Stored(PlayerUpgradeType::TripleShoot), 2);
    EXPECT_EQ(upgrades->MoreHPLevel, 1);
    EXPECT_EQ(config.DecreasesActiveItemActivationLevel, 1);
    EXPECT_EQ(signals, (std::vector<int>{1, 0, 0}));
    // The level goes from 2 to 4 in one frame. Handling each type once per frame would give 3.
    Choose(PlayerUpgradeType::TripleShoot);
    Choose(PlayerUpgradeType::TripleShoot);
    Frame();
    EXPECT_EQ(upgrades->TripleShotLevel, 4) << "each signal counts once";
}

// Adding one to INT32_MAX would overflow a signed integer, which is undefined in C++. The level
// stays at the limit both in memory and in the store.
TEST_F(Bonuses, ChoosingABonusAtTheLargestStoredLevelKeepsIt) {
    std::vector<int32_t> stored(15, 0);
    stored[static_cast<int>(PlayerUpgradeType::TripleShoot)] = INT32_MAX;
    PlayerDataSerializer::SaveBonuses(stored);
    Start();
    Frame();
    Choose(PlayerUpgradeType::TripleShoot);
    Frame();
    EXPECT_EQ(upgrades->TripleShotLevel, INT32_MAX);
    EXPECT_EQ(Stored(PlayerUpgradeType::TripleShoot), INT32_MAX);
}

TEST_F(Bonuses, TheFirstLevelOfAWorldClearsEveryBonusAndHeals) {
    Start();
    Frame();
    Choose(PlayerUpgradeType::Frost);
    // The wall already stands at 1 from the start, so this choice makes it 2, while Frost goes
    // from 0 to 1.
    Choose(PlayerUpgradeType::StrongWall);
    Frame();
    ASSERT_EQ(upgrades->WallLevel, 2);
    // Level 6 is the second level of world 2, so nothing is cleared. Level 15 opens world 3, since
    // 5 + 10 = 15, and level 0 opens world 1. The last case also leaves the static CurrentLevel at
    // 0 for the tests that follow.
    const struct {
        int Level;
        bool Cleared;
    } cases[] = {{6, false}, {15, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = c.Level;
        world.Add<Modules::LevelSpawner::LevelSpawnedSignal>(world.NewEntity());
        Frame();
        EXPECT_EQ(upgrades->FrostLevel, c.Cleared ? 0 : 1);
        // The wall falls back to 1 and not to 0, the same floor that a first start gives it.
        EXPECT_EQ(upgrades->WallLevel, c.Cleared ? 1 : 2);
        // A reset raises the health signal even though MoreHP was not taken here, together with
        // one heal and no money.
        EXPECT_EQ(signals, c.Cleared ? (std::vector<int>{1, 1, 0}) : (std::vector<int>{0, 0, 0}));
        // Frost 1 and wall 2 are built up again, so the next case starts from the same levels as
        // this one.
        if (c.Cleared) {
            Choose(PlayerUpgradeType::Frost);
            Choose(PlayerUpgradeType::StrongWall);
            Frame();
        }
    }
}

} // namespace
