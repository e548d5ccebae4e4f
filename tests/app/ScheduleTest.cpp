// The game group's schedule and its end-of-frame signal removals, read from the game as it runs: every
// system at its row, in order, and the game's signals removed at the end of the frame in their order.
// The order is the game's only synchronisation, so a dropped or moved row is a fault even when every
// test of the system itself still passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lib/GameHarness.h"
#include "core/ecs/EcsStartup.h"
#include "platform/ecs/Systems.h"

namespace {

using Names = std::vector<std::string>;

// The systems of "GWGame", in run order.
const Names GameSchedule = {"GameInit",
                            "TweenCleanup",
                            "RoundFailedTracker",
                            "RoundCompletedTracker",
                            "DestroyAfterTimeProcessing",
                            "ShowBarrelShopUISystem",
                            "CameraInit",
                            "PlayerUpgradesReset",
                            "PlayerUpgradesInit",
                            "SmartCameraFollowProcssing",
                            "JoystickSystem",
                            "JoysitckPanelDrawer",
                            "UpgradesShopInit",
                            "UpgradeBoughtProcessing",
                            "NewUpgradeProcessing",
                            "WallAtLevelInit",
                            "AddMoreHPProcessing",
                            "HealProcessing",
                            "AddMoneyProcessing",
                            "PlayerHPInit",
                            "PlayerMoveProcessing",
                            "PlayerTryToShoot",
                            "PlayerReloadProcessing",
                            "TripleShotProcessing",
                            "LadderDisappearProcessing",
                            "LadderEnemyInteractedTracker",
                            "LadderKillOnFallProcessing",
                            "BarrelFallProcessing",
                            "WallClimbStartProcessing",
                            "SpawnEnemyProcessing",
                            "LadderEnemyMoveProcessing",
                            "EnemyAttackedProcessing",
                            "EnemyTargetFinder",
                            "EnemyMoveProcessing",
                            "EnemyClimbProcessing",
                            "EnemyCanAttackTracker",
                            "SpeedChangerProcessing",
                            "BulletSpawner",
                            "BulletFlyProcessing",
                            "BulletHittedProcessing",
                            "BulletLandedTracker",
                            "RicochetProcessing",
                            "CritAndHeadshotProcessing",
                            "LifeDrainProcessing",
                            "ExplosionShotProcessing",
                            "FrostShotProcessing",
                            "PlayParticleEffector",
                            "EnemyHittedProcessing",
                            "PlayerHittedProcessing",
                            "UpdateLevelProgressUISystem",
                            "ShowLadderDangerUIProcessing",
                            "BuyBarrelProcessing",
                            "VelmoraAnalyticsEventDispatcher",
                            "PlayerDestroyer",
                            "EnemyDestroyer",
                            "BulletDestroyer",
                            "HideOnTutorialEndProcessing",
                            "StateCleanupSystem",
                            "OnRestartRoundEnter",
                            "OnNextLevelEnter",
                            "OnGamePlayStateEnter",
                            "OnRoundCompletedEnter",
                            "OnRoundFailedEnter",
                            "UpdateShopsAvailableSystem",
                            "TimedDestructorSystem",
                            "WaitTimerSystem"};

// The game's signals that the end-of-frame group removes, in order.
const Names GameSignals = {
    "StateEnter",          "DestroySignal",       "ShotSignal",      "PlayerInteractedSignal",
    "NewUpgradeSignal",    "HittedSignal",        "AttackedSignal",  "EnemyHittedSignal",
    "DebugWinSignal",      "AddMoreHPSignal",     "HealSignal",      "WallTouchedSignal",
    "LadderSpawnedSignal", "UpgradeBoughtSignal", "BuyBarrelSignal", "BulletHittedEnemySignal",
    "AddMoneySignal",      "PlayParticleSignal",  "LastEnemyKilled", "BarrelShopShowedSignal"};

// "Modules::RP::Player::Systems::PlayerHPInit" -> "PlayerHPInit"; "DelHere Ns::T" -> "T".
std::string Unqualified(std::string name) {
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix; 8 is its length including the space.
    if (name.rfind("DelHere ", 0) == 0) name.erase(0, 8);
    // The last separator is used, so nested namespaces all go. Names that differ only in their
    // namespace become equal here.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// What keeps `actual` from being `expected`, row by row (rows counted from 1): rows missing, rows out
// of place (present, but not where the longest common order has them) and members that are no row.
Names Problems(const Names& expected, const Names& actual) {
    const std::size_t n = expected.size(), m = actual.size();
    // lcs[i][j] is the length of the longest common order of expected from row i on and actual
    // from member j on. The extra row and column stay 0 for the empty tails, so the step below can
    // read i + 1 and j + 1 without bounds checks.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end, as each cell needs the ones after it. The index is tested before it is
    // decremented, which stops an unsigned counter at 0.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] =
                expected[i] == actual[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    // kept marks expected rows that are in place, used marks the members of actual matched to
    // them.
    std::vector<bool> kept(n, false), used(m, false);
    // Walks one longest common order from the front. For rows A B C D E against A C D B E, B meets
    // C: leaving out B still allows 3 matches (C D E), leaving out C only 2, so B alone is the row
    // out of place.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (expected[i] == actual[j]) {
            kept[i] = used[j] = true;
            ++i, ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            // A tie also skips the expected row, which decides who is blamed in a swap: for A B
            // against B A, row 1 A is reported as out of place, at 2, and B counts as kept.
            ++i;
        } else {
            ++j;
        }
    }
    // Expected rows come first in their own order, then strays in the order of actual; the check
    // below compares the exact texts and their order.
    Names problems;
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i]) continue;
        // Searches the whole of actual, because a row that is not kept may still stand elsewhere.
        // The position reported is that of the first equal name, counted from 1.
        const auto at = std::find(actual.begin(), actual.end(), expected[i]);
        problems.push_back("row " + std::to_string(i + 1) + " " + expected[i] +
                           (at == actual.end()
                                ? ": missing"
                                : ": out of place, at " + std::to_string(at - actual.begin() + 1)));
    }
    // A moved row is unused as well, but it was reported above; the search through expected keeps
    // it from being listed a second time as a stray.
    for (std::size_t j = 0; j < m; ++j)
        if (!used[j] && std::find(expected.begin(), expected.end(), actual[j]) == expected.end())
            problems.push_back("member " + std::to_string(j + 1) + " " + actual[j] + ": not in the schedule");
    return problems;
}

// Each line starts with a line break, so the list begins below the message it is appended to; an
// empty list gives empty text.
std::string Lines(const Names& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Tests the comparison itself on short lists, since the two game tests rely on its verdict. One
// dropped or moved row must give one problem: without C, D and E each move up a place but are not
// reported.
TEST(ScheduleCheck, NamesEveryDroppedMovedOrStrayRow) {
    const Names rows = {"A", "B", "C", "D", "E"};
    const struct {
        const char* Name;
        Names Actual;
        // Shares its name with the function but hides it only inside this struct, so the loop
        // below can still call Problems.
        Names Problems;
    } cases[] = {
        {"in order", {"A", "B", "C", "D", "E"}, {}},
        {"dropped", {"A", "B", "D", "E"}, {"row 3 C: missing"}},
        {"moved", {"A", "C", "D", "B", "E"}, {"row 2 B: out of place, at 4"}},
        {"moved to the end", {"B", "C", "D", "E", "A"}, {"row 1 A: out of place, at 5"}},
        {"stray", {"A", "B", "X", "C", "D", "E"}, {"member 3 X: not in the schedule"}},
        {"empty",
         {},
         {"row 1 A: missing", "row 2 B: missing", "row 3 C: missing", "row 4 D: missing",
          "row 5 E: missing"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Problems(rows, c.Actual), c.Problems) << c.Name;
}

// Boots a separate game for each test, as googletest creates a new fixture object every time.
struct RunningGame : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        // The start-up object or its systems may not exist right after booting, so the game runs
        // until they do, within a limit. If this fails, googletest skips the test body, which is
        // why the tests use Frame() without a null check.
        ASSERT_TRUE(game.RunUntil([&] { return Frame() != nullptr; }, 2.0));
    }
    // The frame group of the game scene's start-up object.
    const Ecs::Systems* Frame() {
        // Looked up anew on each call, so no pointer is kept across scene changes. Null means
        // there is no start-up object yet or it has no systems.
        auto* startup = game.GetRuntime().GetScenes().FindObjectOfType<Modules::Root::ECS::EcsStartup>();
        return startup ? startup->GetSystems() : nullptr;
    }
    // Keeps the group's own order, which is what the tests compare.
    static Names Members(const Ecs::Systems& group) {
        Names names;
        for (const std::string& name : group.Describe()) names.push_back(Unqualified(name));
        return names;
    }
    App::GameHarness game;
};

// The whole group is compared, so adding, removing or moving a system in GWGame needs the same
// change in GameSchedule.
TEST_F(RunningGame, TheGameGroupRunsItsSixtySixSystemsInScheduleOrder) {
    const Ecs::Systems* gameGroup = Frame()->FindGroup("GWGame");
    // Stops here if the group is gone or renamed, because the next line dereferences it.
    ASSERT_NE(gameGroup, nullptr);
    const Names problems = Problems(GameSchedule, Members(*gameGroup));
    EXPECT_TRUE(problems.empty()) << problems.size() << " rows of GWGame are wrong:" << Lines(problems);
}

TEST_F(RunningGame, TheEndOfFrameRemovesTheGameSignalsTogetherInTheirOrder) {
    const Ecs::Systems* endFrame = Frame()->FindGroup("EndFrame");
    ASSERT_NE(endFrame, nullptr);
    // This group may also hold removals that are not the game's. Comparing it whole would report
    // those as strays, so the game's are picked out by name first.
    const Names all = Members(*endFrame);
    Names game;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::find(GameSignals.begin(), GameSignals.end(), all[i]) != GameSignals.end()) {
            game.push_back(all[i]);
            // Places are collected in rising order, so the first and last entries bound the game's
            // block.
            places.push_back(i);
        }
    // Strays were filtered out above, so only missing or misplaced signals can show up here.
    const Names problems = Problems(GameSignals, game);
    EXPECT_TRUE(problems.empty()) << "end-of-frame removals:" << Lines(problems);
    // front() and back() must not be called on an empty vector.
    ASSERT_FALSE(places.empty());
    // Without gaps the span equals the count: 20 signals at places 5 to 24 give 24 - 5 + 1 = 20.
    // One foreign removal among them pushes the last to 25, and 21 no longer matches 20.
    EXPECT_EQ(places.back() - places.front() + 1, places.size())
        << "another provider's removal sits between the game's:" << Lines(all);
}

} // namespace
