/*
 * Drives the systems that move a round from level load through gameplay to completion or failure,
 * and checks the states, screens, wallets and saved level they leave behind. A test puts states,
 * signals and entities into the world by hand, runs a frame and reads which screens were
 * requested. Each frame ends by removing the one-frame components, so an entry handler reacts once
 * to a state. The current level is static and the preferences are reached through a global
 * pointer, so every Flow sets both on construction. Start must come before a test's own states,
 * because it loads the saved level and uses up the first state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/level/GameInit.h"
#include "game/level/InteractionComponents.h"
#include "game/level/OnGamePlayStateEnter.h"
#include "game/level/OnNextLevelEnter.h"
#include "game/level/OnRestartRoundEnter.h"
#include "game/level/OnRoundCompletedEnter.h"
#include "game/level/OnRoundFailedEnter.h"
#include "game/level/RoundCompletedTracker.h"
#include "game/level/RoundFailedTracker.h"
#include "game/player/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "states/Components.h"
#include "states/StateCleanupSystem.h"
#include "states/StateFactory.h"
#include "ui/Components.h"
#include "ui/UIUpdate.h"

namespace {

using namespace Modules::EventGroup;
using Modules::LevelSpawner::LevelSpawnedSignal;
using Modules::LevelSpawner::SpawnLevelSignal;
using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Components::LastEnemyKilled;
using Modules::RP::Components::SkipTTSTag;
using Modules::RP::Enemy::Components::Enemy;
using Modules::RP::Enemy::Components::SpawnedTag;
using Modules::RP::InteractionObject::Components::LadderFallen;
using Modules::RP::InteractionObject::Components::ShowBarrelShopTag;
using Modules::RP::Player::Components::Player;
using UICoreECS::ShowScreenTag;

// The round-flow slice of the game group, in schedule order, with the end-of-frame removals.
struct Flow {
    Flow() {
        Engine::SetPrefs(&store);
        // Worlds therefore begin at levels 0, 5 and 15, and the last levels of the first two
        // worlds are 4 and 14. The level numbers used in the tests below are chosen around these
        // borders.
        config.FirstWorldLevels = 5;
        config.NextWorldEachLevel = 10;
        config.CoinsForLevelComplete = 20;
        config.CoinsForLevelFail = 5;
        config.MoneyUpgradeValue = 0.5f;
        // CurrentLevel is static and outlives a test, so it is reset here to keep one test's
        // progress out of the next.
        ProgressionInfo::CurrentLevel = 0;
        game.Add<Modules::RP::GameInit>();
        // Both trackers run before the cleanup, so each still sees the gameplay state when the
        // other has just ended the round in the same run.
        game.Add<Modules::RP::RoundFailedTracker>();
        game.Add<Modules::RP::RoundCompletedTracker>();
        // The cleanup has to follow the trackers and precede the entry handlers: it drops the
        // states that were left while keeping those entered in this frame for the handlers below.
        game.Add<StateCleanupSystem>();
        // Restart comes before next level, so the NextLevelState it creates is handled in the same
        // run instead of one frame later.
        game.Add<Modules::RP::EventHandlers::OnRestartRoundEnter>();
        game.Add<Modules::RP::EventHandlers::OnNextLevelEnter>();
        game.Add<Modules::RP::EventHandlers::OnGamePlayStateEnter>();
        // Completion is handled before failure, which fixes the order of the screen requests when
        // both states are entered in one frame.
        game.Add<Modules::RP::EventHandlers::OnRoundCompletedEnter>();
        game.Add<Modules::RP::EventHandlers::OnRoundFailedEnter>();
        game.Inject<Modules::RP::Data::GameConfig>(config);
        game.Inject(upgrades);
        game.Inject(wallets);
    }
    ~Flow() {
        game.Destroy();
        // The wallets are detached from the world, and the global preferences pointer is cleared,
        // while the members they point to still exist.
        wallets->BindWorld(nullptr);
        Engine::SetPrefs(nullptr);
    }

    // Initialises the group (GameInit loads the saved level and requests the first state), runs that
    // frame, then makes `level` the current one.
    void Start(int level = 0) {
        game.Init();
        Frame();
        // Drops the spawn request of the first state, so that a test counts only the requests it
        // causes itself.
        world.GetPool<SpawnLevelSignal>().DelAll();
        // Set after Init and the first frame, because GameInit overwrites the current level with
        // the saved one.
        ProgressionInfo::CurrentLevel = level;
    }
    // One frame-group run followed by the end-of-frame removals; returns the screens requested.
    std::vector<int> Frame() {
        game.Run();
        // Read before the removals and outside the run, so the list holds what this frame's
        // systems asked for.
        std::vector<int> screens = Screens();
        // Without this a state would look newly entered on every frame, and its handler would
        // request the screen and pay the reward again.
        world.GetPool<StateEnter>().DelAll();
        world.GetPool<LevelSpawnedSignal>().DelAll();
        world.GetPool<UICoreECS::UIUpdate>().DelAll();
        world.GetPool<LastEnemyKilled>().DelAll();
        return screens;
    }
    // The screen IDs requested so far (all on layer 0), in request order; the requests are consumed.
    std::vector<int> Screens() {
        std::vector<int> ids;
        for (int e : world.Filter<Ecs::Inc<ShowScreenTag>>()) {
            EXPECT_EQ(world.Get<ShowScreenTag>(e).Layer, 0);
            ids.push_back(world.Get<ShowScreenTag>(e).ID);
        }
        // Deleted after the loop, so the pool does not change while the filter is being walked.
        world.GetPool<ShowScreenTag>().DelAll();
        return ids;
    }
    template <class T> int Count() { return world.GetPool<T>().Count(); }
    // Empties the world of states and level requests, then enters gameplay in an earlier frame.
    void EnterGamePlay() {
        StateFactory::CreateState<GamePlayState>(world);
        // Uses up the state's entry, so the next frame a test looks at shows only what the
        // trackers do. Callers add a Player first, since gameplay with no Player left counts as a
        // failed round.
        Frame();
        world.GetPool<SpawnLevelSignal>().DelAll();
    }
    int Stock(Modules::Currency::WalletType type) { return wallets->Get(type).Amount(); }

    Engine::MemoryKeyValueStore store;
    // Declared before the systems and the wallets, which are built from it, so it is constructed
    // first and destroyed after them.
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    Modules::RP::Data::GameConfig config;
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> upgrades =
        std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::shared_ptr<Modules::Currency::WalletsFacade> wallets =
        std::make_shared<Modules::Currency::WalletsFacade>(3, &world);
};

// Tests use the Flow members directly through inheritance. Table tests build a fresh Flow for each
// case instead, so that no state or wallet content carries over between cases.
struct RoundFlow : ::testing::Test, Flow {};

TEST_F(RoundFlow, StartEntersSavedLevelAndRequestsItsSpawn) {
    store.SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 7);
    wallets->RoundReward().SetAmount(9);
    // Init is called directly instead of Start, because the checks that follow look at the moment
    // between initialisation and the first run, when StateEnter has not been removed yet.
    game.Init();
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 7);
    ASSERT_EQ((world.Filter<Ecs::Inc<NextLevelState, StateEnter>>().Count()), 1);

    EXPECT_EQ(Frame(), (std::vector<int>{-100}));
    ASSERT_EQ(Count<SpawnLevelSignal>(), 1);
    EXPECT_EQ(world.Get<SpawnLevelSignal>(world.Filter<Ecs::Inc<SpawnLevelSignal>>().First()).LevelID, 7);
    // Entering the next level empties the round reward, so the 9 set above is gone.
    EXPECT_EQ(Stock(Modules::Currency::WalletType::RoundReward), 0);
    // Not loaded yet: no start screen on later frames either.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(RoundFlow, RestartTurnsIntoOneNextLevelStateWithinTheFrame) {
    Start(3);
    world.GetPool<SpawnLevelSignal>().DelAll();
    StateFactory::CreateState<RoundFailedState>(world);
    Frame();
    StateFactory::CreateState<RestartRoundState>(world); // a button, between frames

    EXPECT_EQ(Frame(), (std::vector<int>{-100}));
    EXPECT_EQ(Count<GameState>(), 1);
    EXPECT_EQ(Count<NextLevelState>(), 1);
    // The cleanup has already run when the restart handler acts, so a zero here shows that the
    // restart state does not linger until the next frame.
    EXPECT_EQ(Count<RestartRoundState>(), 0);
    EXPECT_EQ(Count<RoundFailedState>(), 0);
    ASSERT_EQ(Count<SpawnLevelSignal>(), 1);
    // Level 3 lies in the first world, where a failure does not rewind, so the same level is
    // requested again.
    EXPECT_EQ(world.Get<SpawnLevelSignal>(world.Filter<Ecs::Inc<SpawnLevelSignal>>().First()).LevelID, 3);
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 3);
}

TEST_F(RoundFlow, LevelLoadedShowsStartScreenOrBarrelShop) {
    struct Case {
        const char* name;
        int level; // 5 is the first level of world 2, 6 its second
        bool skipTTS;
        bool leftNextLevel; // the player already left NextLevelState when the level arrived
        std::vector<int> screens;
        int barrelShopOffers;
        // The skip tag is used up only if the level arrives while NextLevelState is still active,
        // even when the start screen is shown anyway. After leaving that state it stays in the
        // world.
        int skipTagsLeft;
    };
    const std::vector<Case> cases = {
        {"start screen", 6, false, false, {0}, 0, 0},
        {"skip at a later level offers the shop", 6, true, false, {}, 1, 0},
        {"skip at a world's first level shows the start screen", 5, true, false, {0}, 0, 0},
        {"skip at the very first level shows the start screen", 0, true, false, {0}, 0, 0},
        {"loaded after leaving the state", 6, true, true, {}, 0, 1},
        {"loaded after leaving the state, no skip", 6, false, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new Flow takes over the global preferences pointer and resets the current level, so
        // the case does not depend on the fixture's own Flow.
        Flow flow;
        flow.Start(c.level);
        if (c.skipTTS) flow.world.Add<SkipTTSTag>(flow.world.NewEntity());
        if (c.leftNextLevel) {
            // Needed before gameplay starts, otherwise the failure tracker would end the round and
            // add a screen of its own.
            flow.world.Add<Player>(flow.world.NewEntity());
            flow.EnterGamePlay();
        }
        flow.Screens();
        // The signal is added by hand because this group contains no system that loads levels.
        flow.world.Add<LevelSpawnedSignal>(flow.world.NewEntity());
        EXPECT_EQ(flow.Frame(), c.screens);
        EXPECT_EQ(flow.Count<ShowBarrelShopTag>(), c.barrelShopOffers);
        EXPECT_EQ(flow.Count<SkipTTSTag>(), c.skipTagsLeft);
    }
}

TEST_F(RoundFlow, GamePlayEntryShowsGameplayScreen) {
    Start();
    StateFactory::CreateState<GamePlayState>(world);
    world.Add<Player>(world.NewEntity());
    EXPECT_EQ(Frame(), (std::vector<int>{1}));
    EXPECT_EQ(Count<GameState>(), 1);
    // The state is still active but its entry was removed at the end of the previous frame, so the
    // screen is not requested twice.
    EXPECT_TRUE(Frame().empty());
}

// Completion needs three things at once: a SpawnedTag on some spawn box, no Enemy and no
// LadderFallen. The test meets them one at a time and expects silence until the last one holds.
TEST_F(RoundFlow, CompletionWaitsForLastWaveEnemiesAndFallingLadders) {
    Start(4); // last level of world 1
    world.Add<Player>(world.NewEntity());
    EnterGamePlay();
    EXPECT_TRUE(Frame().empty()) << "no spawn box has launched its last wave";

    const int box = world.NewEntity();
    world.Add<SpawnedTag>(box);
    const int enemy = world.NewEntity();
    world.Add<Enemy>(enemy);
    const int ladder = world.NewEntity();
    world.Add<LadderFallen>(ladder);
    EXPECT_TRUE(Frame().empty());
    world.DelEntity(enemy);
    EXPECT_TRUE(Frame().empty()) << "a falling ladder keeps the round open";
    world.DelEntity(ladder);
    // Level 4 ends its world, so the tracker goes straight to RoundCompletedState and screen 2,
    // without the bonus screen that other levels show.
    EXPECT_EQ(Frame(), (std::vector<int>{2}));
    EXPECT_EQ(Count<RoundCompletedState>(), 1);
    EXPECT_EQ(Count<GameState>(), 1);
    EXPECT_EQ(Count<LastEnemyKilled>(), 0);
}

TEST_F(RoundFlow, NonFinalLevelPassesThroughBonusChoice) {
    Start(2);
    world.Add<Player>(world.NewEntity());
    EnterGamePlay();
    world.Add<SpawnedTag>(world.NewEntity());
    // Run is called directly because Frame would delete LastEnemyKilled before it could be
    // counted.
    game.Run();
    EXPECT_EQ(Screens(), (std::vector<int>{4}));
    // The tracker ends gameplay without creating a following state, so the flow rests here until
    // something outside this group enters one.
    EXPECT_EQ(Count<GameState>(), 0);
    EXPECT_EQ(Count<LastEnemyKilled>(), 1);
    Frame();
    EXPECT_TRUE(Frame().empty()) << "no gameplay state is left, so the tracker stays quiet";
    EXPECT_EQ(Count<GameState>(), 0);
    // The level advances on entering RoundCompletedState, not when the last enemy dies, so it is
    // still 2.
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 2);
}

TEST_F(RoundFlow, ArcherAndLastEnemyGoneInOneFrameEntersBothStates) {
    Start(4); // last level of its world
    const int archer = world.NewEntity();
    world.Add<Player>(archer);
    EnterGamePlay();
    world.Add<SpawnedTag>(world.NewEntity());
    world.DelEntity(archer);

    // The order 2, 3 follows from the registration of the entry handlers, not from the trackers,
    // where failure is registered first.
    EXPECT_EQ(Frame(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Count<RoundFailedState>(), 1);
    EXPECT_EQ(Count<RoundCompletedState>(), 1);
    EXPECT_EQ(Count<GamePlayState>(), 0);
    // Both states were entered in this frame, so the cleanup removed only the gameplay state and
    // kept the pair.
    EXPECT_EQ(Count<GameState>(), 2);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Count<GameState>(), 2) << "both remain until the next entry";
}

TEST_F(RoundFlow, FailureIsRequestedOncePerRound) {
    Start();
    const int archer = world.NewEntity();
    world.Add<Player>(archer);
    EnterGamePlay();
    world.DelEntity(archer);
    EXPECT_EQ(Frame(), (std::vector<int>{3}));
    // There is still no Player, but the gameplay state is gone, and without it the tracker does
    // not report the failure again.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Count<RoundFailedState>(), 1);
    EXPECT_EQ(Count<GamePlayState>(), 0);
}

TEST_F(RoundFlow, CompletedPaysRewardsAdvancesAndSavesHealth) {
    Start(4);
    wallets->Player().SetAmount(100);
    wallets->RoundReward().SetAmount(7);
    // Get adds the component to the fresh entity. Its health is what the completion handler is
    // expected to save.
    world.Get<Player>(world.NewEntity()).CurrentHP = 42.5f;
    StateFactory::CreateState<RoundCompletedState>(world);

    EXPECT_EQ(Frame(), (std::vector<int>{2}));
    // 100 already owned, plus 7 from the round reward, plus the base of 20 with no money upgrade
    // bought, gives 127.
    EXPECT_EQ(Stock(Modules::Currency::WalletType::Player), 127);
    EXPECT_EQ(Stock(Modules::Currency::WalletType::RoundReward), 7) << "kept until the next level";
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 5);
    EXPECT_EQ(store.GetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, -1), 5);
    EXPECT_FLOAT_EQ(Modules::RP::Data::PlayerDataSerializer::GetHP(), 42.5f);

    upgrades->MoneyBought = 3; // 0.5 * 60 + 20
    StateFactory::CreateState<RoundCompletedState>(world);
    Frame();
    // The 7 is paid a second time because this test never enters the next level, which is what
    // empties that wallet.
    EXPECT_EQ(Stock(Modules::Currency::WalletType::Player), 127 + 7 + 50);
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 6);
}

TEST_F(RoundFlow, FailedPaysConsolationAndRewindsFromWorldTwo) {
    struct Case {
        int level;
        int expectedLevel;
        // Whether the level key is written at all. From the second world on it is written even
        // when the level does not change, as for level 5; in the first world a failure leaves the
        // store untouched.
        bool saved;
    };
    // Failing goes back to the first level of the current world: 7 lies in the world starting at
    // 5, and 16 in the one starting at 15. Levels 3 and 0 stay where they are.
    for (const Case c :
         {Case{7, 5, true}, Case{16, 15, true}, Case{5, 5, true}, Case{3, 3, false}, Case{0, 0, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Flow flow;
        flow.Start(c.level);
        flow.wallets->RoundReward().SetAmount(11);
        StateFactory::CreateState<RoundFailedState>(flow.world);
        EXPECT_EQ(flow.Frame(), (std::vector<int>{3}));
        EXPECT_EQ(ProgressionInfo::CurrentLevel, c.expectedLevel);
        EXPECT_EQ(flow.store.HasKey(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY), c.saved);
        if (c.saved) {
            EXPECT_EQ(flow.store.GetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, -1), c.expectedLevel);
        }
        // The wallet starts empty, so 5 is exactly the coins for a failed level; the 11 in the
        // round reward is left out.
        EXPECT_EQ(flow.Stock(Modules::Currency::WalletType::Player), 5) << "the round reward is not paid";
    }
}

} // namespace
