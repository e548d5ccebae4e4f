// What reaches the analytics sink frame by frame: progression events with 1-based level numbers, the
// chosen bonus, and the first-session funnel (first kill once per installation, ladder interactions).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/VelmoraAnalyticsEventDispatcher.h"
#include "data/progress/ProgressionInfo.h"
#include "platform/services/Analytics.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

namespace Ev = Modules::EventGroup;
using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Data::PlayerUpgradeType;

// Fixture with one dispatcher running in one world. The preferences, the list of sent events and
// CurrentLevel are shared by the whole process, so the constructor sets them before Init and no
// test inherits values from the one before.
struct Dispatch : ::testing::Test {
    Dispatch() {
        Engine::SetPrefs(&store);
        Engine::Analytics::Clear();
        ProgressionInfo::CurrentLevel = 0;
        game.Add<Modules::RP::VelmoraAnalyticsEventDispatcher>();
        game.Init();
    }
    ~Dispatch() override {
        // The systems shut down while the store is still attached; only then is the global pointer
        // cleared, because `store` dies with the fixture.
        game.Destroy();
        Engine::SetPrefs(nullptr);
        Engine::Analytics::Clear();
    }
    // Puts the state type and StateEnter on the same entity: the first says which state it is, the
    // second that it is being entered. Frame clears both, so an entry lasts one frame.
    template <class State> void Enter() {
        const int e = world.NewEntity();
        world.Add<Ev::GameState>(e);
        world.Add<State>(e);
        world.Add<Ev::StateEnter>(e);
    }
    // Creates a new entity for each signal, so raising the same type twice gives two signals. The
    // returned reference lets the caller fill in its fields.
    template <class T> T& Raise() { return world.Add<T>(world.NewEntity()); }
    // A kill is an entity that carries both Enemy and DestroySignal.
    void KillEnemy() {
        const int e = world.NewEntity();
        world.Add<Modules::RP::Enemy::Components::Enemy>(e);
        world.Add<Modules::RP::Components::DestroySignal>(e);
    }
    // Runs a frame and returns "name@level" of every event it sent; then empties the world.
    std::vector<std::string> Frame() {
        // The sent list keeps growing during a test, so only entries from this index on belong to
        // the current frame.
        const std::size_t before = Engine::Analytics::Sent().size();
        game.Run();
        std::vector<std::string> sent;
        for (std::size_t i = before; i < Engine::Analytics::Sent().size(); ++i)
            sent.push_back(Engine::Analytics::Sent()[i].Name + "@" + std::to_string(Engine::Analytics::Sent()[i].Level));
        // Clears the signals so that they are not seen again next frame. What the dispatcher
        // counts itself and what it wrote to the store survive, and the tests across several
        // frames depend on that.
        for (const auto& pool : world.GetAllPools()) pool->DelAll();
        return sent;
    }
    using Names = std::vector<std::string>;

    // Members are destroyed in reverse order: `game` goes before the `world` it refers to, and the
    // store goes last.
    Engine::MemoryKeyValueStore store;
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
};

TEST_F(Dispatch, ProgressionAndTheChosenBonusGoToTheOneBasedLevel) {
    // CurrentLevel counts from zero and events from one, so index 4 is expected as @5.
    ProgressionInfo::CurrentLevel = 4;
    Enter<Ev::GamePlayState>();
    EXPECT_EQ(Frame(), (Names{"ProgressionStart@5"}));
    Enter<Ev::RoundCompletedState>();
    // The event name is not the enumerator's spelling: CritShoot is reported as CriticalShot.
    Raise<Modules::RP::PlayerUpgrade::Components::NewUpgradeSignal>().Upgrade = PlayerUpgradeType::CritShoot;
    EXPECT_EQ(Frame(), (Names{"ProgressionComplete@5", "player_newBonus_CriticalShot@5"}));
    Enter<Ev::RoundCompletedState>();
    EXPECT_EQ(Frame(), (Names{"ProgressionComplete@5"})) << "the last level of a world has no bonus";
    Enter<Ev::RoundFailedState>();
    EXPECT_EQ(Frame(), (Names{"ProgressionFailed@5"}));
    Raise<Modules::RP::PlayerUpgrade::Components::NewUpgradeSignal>();
    EXPECT_EQ(Frame(), Names{}) << "a bonus signal without the completed state (start-up load) sends nothing";
}

TEST_F(Dispatch, TheFirstKillIsSentOncePerInstallationTheLastKillEveryTime) {
    KillEnemy();
    EXPECT_EQ(Frame(), (Names{"player_event_1_lvl1FirstKill@1"}));
    // The flag in the store is what marks the first kill as sent, so the kill in the next frame
    // adds no event of its own.
    EXPECT_EQ(store.GetInt(Modules::RP::VelmoraAnalyticsEventDispatcher::FIRST_ENEMY_KILL), 1);
    KillEnemy();
    Raise<Modules::RP::Components::LastEnemyKilled>();
    EXPECT_EQ(Frame(), (Names{"player_event_2_lvl1LastKill@1"}));
    // Repeats the signal with the flag already set to show that the last kill has no such
    // once-only rule.
    Raise<Modules::RP::Components::LastEnemyKilled>();
    EXPECT_EQ(Frame(), (Names{"player_event_2_lvl1LastKill@1"}));
    ProgressionInfo::CurrentLevel = 1;
    KillEnemy();
    EXPECT_EQ(Frame(), Names{}) << "kills on other levels are not part of the funnel";
}

TEST_F(Dispatch, LadderInteractionsOnTheSecondLevelCountUpToThree) {
    ProgressionInfo::CurrentLevel = 1;
    // One entry per frame. The fourth is an empty list: after three events further interactions
    // send nothing.
    const Names expected[] = {{"player_event_6_lvl2InteractedWithTutorialLadder@2"},
                              {"player_event_7_lvl2InteractedWithLadder1@2"},
                              {"player_event_8_lvl2InteractedWithLadder2@2"},
                              {}};
    for (const Names& names : expected) {
        // Two signals in one frame must advance the count by one step. If each signal counted, the
        // second frame would not report Ladder1.
        Raise<Modules::RP::InteractionObject::Components::PlayerInteractedSignal>();
        Raise<Modules::RP::InteractionObject::Components::PlayerInteractedSignal>();
        EXPECT_EQ(Frame(), names) << "one event a frame, however many signals";
    }
    Enter<Ev::NextLevelState>();
    // The presence of SkipTTSTag selects the next-wave event; the same state without it gives the
    // menu event. CurrentLevel is still 1, so names containing lvl1 go out with level 2.
    Raise<Modules::RP::Components::SkipTTSTag>();
    EXPECT_EQ(Frame(), (Names{"player_event_4_lvl1NextWaveClicked@2"}));
    Enter<Ev::NextLevelState>();
    EXPECT_EQ(Frame(), (Names{"player_event_5_lvl1MenuClicked@2"}));
}

TEST_F(Dispatch, TheFourthLevelReportsTheBarrelsOwnedAtGameplayEntry) {
    ProgressionInfo::CurrentLevel = 3;
    const struct {
        int Barrels;
        const char* Event;
    } cases[] = {{0, "player_event_15_lvl4ZeroBarrelsHave@4"},
                 {1, "player_event_13_lvl4OneBarrelsHave@4"},
                 {2, "player_event_14_lvl4TwoBarrelsHave@4"}};
    // Frame empties the world after each case, so barrels do not add up: the third case sees two,
    // not three. The barrel event is expected after ProgressionStart because the lists are
    // compared in order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Barrels);
        for (int i = 0; i < c.Barrels; ++i) Raise<Modules::RP::InteractionObject::Components::Barrel>();
        Enter<Ev::GamePlayState>();
        EXPECT_EQ(Frame(), (Names{"ProgressionStart@4", c.Event}));
    }
    // The shop event needs no state entry, only its signal.
    Raise<Modules::RP::InteractionObject::Components::BarrelShopShowedSignal>();
    EXPECT_EQ(Frame(), (Names{"player_event_12_lvl4BarrelShopShowed@4"}));
}

TEST_F(Dispatch, TheBonusAndNextLevelMilestonesBelongToTheirLevelsOnly) {
    // Separate bits, so a case can combine conditions: Completed | Bonus is 3, and testing it
    // against NextLevel (4) gives zero.
    enum Setup { Completed = 1, Bonus = 2, NextLevel = 4, Skip = 8 };
    // Each milestone is tried on its own level and on others. With Completed | Bonus, indices 0
    // and 1 add a BonusSelected event, while index 2 sends just the completion and the bonus.
    const struct {
        int Level;
        int Setup;
        Names Expected;
    } cases[] = {
        {0,
         Completed | Bonus,
         {"ProgressionComplete@1", "player_newBonus_Ricochet@1", "player_event_3_lvl1BonusSelected@1"}},
        {1,
         Completed | Bonus,
         {"ProgressionComplete@2", "player_newBonus_Ricochet@2", "player_event_9_lvl2BonusSelected@2"}},
        {2, Completed | Bonus, {"ProgressionComplete@3", "player_newBonus_Ricochet@3"}},
        {0, Completed, {"ProgressionComplete@1"}},
        {1, Completed, {"ProgressionComplete@2"}},
        {1, Bonus, {}}, // a bonus signal outside the completed state (the start-up load)
        {2, NextLevel | Skip, {"player_event_10_lvl1NextWaveClicked@3"}},
        {2, NextLevel, {"player_event_11_lvl1MenuClicked@3"}},
        {2, Skip, {}},
        {3, NextLevel | Skip, {}},
        {3, NextLevel, {}},
        {0, NextLevel, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level << ", setup " << c.Setup);
        ProgressionInfo::CurrentLevel = c.Level;
        if (c.Setup & Completed) Enter<Ev::RoundCompletedState>();
        if (c.Setup & NextLevel) Enter<Ev::NextLevelState>();
        if (c.Setup & Bonus)
            Raise<Modules::RP::PlayerUpgrade::Components::NewUpgradeSignal>().Upgrade =
                PlayerUpgradeType::Ricochet;
        if (c.Setup & Skip) Raise<Modules::RP::Components::SkipTTSTag>();
        EXPECT_EQ(Frame(), c.Expected);
    }
}

TEST_F(Dispatch, OnlyInteractionsOnTheSecondLevelCountTowardsTheLadderEvents) {
    using Modules::RP::InteractionObject::Components::PlayerInteractedSignal;
    // These come before the second level on purpose. Had any of them been counted, the first
    // interaction there would no longer give the tutorial ladder event.
    for (int level : {0, 2, 3}) {
        ProgressionInfo::CurrentLevel = level;
        Raise<PlayerInteractedSignal>();
        EXPECT_EQ(Frame(), Names{}) << "level index " << level;
    }
    ProgressionInfo::CurrentLevel = 1;
    // An idle frame must not advance the count either; the next interaction is still the first.
    EXPECT_EQ(Frame(), Names{}) << "no interaction, no event";
    Raise<PlayerInteractedSignal>();
    EXPECT_EQ(Frame(), (Names{"player_event_6_lvl2InteractedWithTutorialLadder@2"}));
    Raise<PlayerInteractedSignal>();
    EXPECT_EQ(Frame(), (Names{"player_event_7_lvl2InteractedWithLadder1@2"}));

    // A new game group (a new world) counts from the start again.
    Ecs::Systems again{world, "GWGame"};
    // The second group shares the world but has its own dispatcher, so a restarted count shows
    // that the number lives in the dispatcher and not in the world or the store.
    again.Add<Modules::RP::VelmoraAnalyticsEventDispatcher>();
    again.Init();
    Raise<PlayerInteractedSignal>();
    // Frame would run `game`, whose count is already at two, so the new group is run and measured
    // by hand.
    const std::size_t before = Engine::Analytics::Sent().size();
    again.Run();
    ASSERT_EQ(Engine::Analytics::Sent().size(), before + 1);
    EXPECT_EQ(Engine::Analytics::Sent().back().Name, "player_event_6_lvl2InteractedWithTutorialLadder");
    again.Destroy();
}

} // namespace
