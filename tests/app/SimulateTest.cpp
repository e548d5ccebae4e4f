// The balance simulator on a two-level fixture (a short level of walkers and a level of armoured
// climbers), two bot runs each: every run ends, the report's numbers are those of the runs, and the
// same seeds give the same report whether the runs play in this process or in child processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/lib/App.h"
#include "app/lib/Simulate.h"
#include "platform/content/TempContentRoot.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The level-3 template (a level without a tutorial) with `waves` in place of its own.
std::string LevelWithWaves(const std::filesystem::path& root, const std::string& waves) {
    std::string level = ReadText(root / "templates/levels/level_3.json");
    const std::size_t from = level.find("\"Waves\"");
    const std::size_t to = level.find(']', level.find("\"NextWaveWaitTime\": 0", from));
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    level.replace(from, to + 1 - from, "\"Waves\": " + waves);
    return level;
}

class Simulator : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", _root.Root(),
                              std::filesystem::copy_options::recursive);
        _root.Write("templates/levels/fixture_easy.json",
                    LevelWithWaves(_root.Root(), R"([{"EnemyTemplateRef": "templates/enemies/enemy_simple",
                                                      "SpawnCount": 3, "NextWaveWaitTime": 0}])"));
        _root.Write("templates/levels/fixture_hard.json",
                    LevelWithWaves(_root.Root(), R"([{"EnemyTemplateRef": "templates/enemies/enemy_armor3",
                                                      "SpawnCount": 8, "NextWaveWaitTime": 0}])"));
        _root.Write("config/levels.json", R"({"kind": "asset", "type": "LevelsCollectionAsset",
            "_overfillStrategy": "Loop", "_shuffleStartId": 0,
            "Levels": ["templates/levels/fixture_easy", "templates/levels/fixture_hard"]})");
    }

    App::SimulateOptions Options(int jobs, const std::string& out) const {
        App::SimulateOptions options;
        options.FirstLevel = 1;
        options.LastLevel = 2;
        options.Runs = 2;
        options.IdleRuns = 1;
        options.Jobs = jobs;
        options.TimeoutSeconds = 120.0;
        options.ContentRoot = _root.Root();
        options.Out = _root.Outside() / out;
        return options;
    }

    TempContentRoot _root;
};

TEST_F(Simulator, ReportsEveryRunAndRepeatsItselfForTheSameSeeds) {
    const App::SimulateOptions inProcess = Options(1, "one");
    const auto runs = App::Simulate(inProcess, nullptr);
    ASSERT_EQ(runs.size(), 6u); // two levels x (two bot runs + one still player)

    int botRuns = 0, idleRuns = 0, lost = 0;
    for (const App::SimulatedRun& run : runs) {
        EXPECT_TRUE(run.Finished) << "level " << run.Level << " run " << run.Run;
        EXPECT_GT(run.Record.Seconds, 0.0);
        (run.Idle ? idleRuns : botRuns) += 1;
        if (!run.Idle && !run.Record.Won) {
            ++lost;
            EXPECT_TRUE(run.Record.LostTo == "strike" || run.Record.LostTo == "touch") << run.Record.LostTo;
        }
        if (run.Record.Won) {
            EXPECT_GT(run.Record.HPLeft, 0.0f);
            EXPECT_GT(run.Record.CoinsEarned, 0);
        }
    }
    EXPECT_EQ(botRuns, 4);
    EXPECT_EQ(idleRuns, 2);
    // The seeds differ between the runs of a level.
    EXPECT_NE(runs[0].Seed, runs[1].Seed);

    const std::string report = ReadText(inProcess.Out / "report.md");
    EXPECT_NE(report.find("Runs: 6; lost rounds: " + std::to_string(lost)), std::string::npos) << report;
    // The easy level of three walkers is won by the bot every time.
    EXPECT_NE(report.find("| 1 | 100 |"), std::string::npos) << report;
    const std::string curve = ReadText(inProcess.Out / "curve.svg");
    EXPECT_NE(curve.find("<svg"), std::string::npos);
    EXPECT_NE(curve.find("<polyline"), std::string::npos);

    const App::SimulateOptions children = Options(3, "three");
    const auto again = App::Simulate(children, nullptr);
    ASSERT_EQ(again.size(), runs.size());
    EXPECT_EQ(ReadText(children.Out / "report.md"), report);
    EXPECT_EQ(ReadText(children.Out / "curve.svg"), curve);
}

// On a level that the barrel shop comes before, a run enters as a player coming from the level
// before: through the shop, where the bot buys the barrel it then rolls into the crowd. The level
// without the shop starts with none.
TEST_F(Simulator, ARunOfALevelAfterTheShopBuysAndRollsABarrel) {
    std::string config = ReadText(_root.Root() / "config/game.json");
    const std::string each = R"("ShowBarrelShopEachLevel": 4)";
    ASSERT_NE(config.find(each), std::string::npos);
    config.replace(config.find(each), each.size(), R"("ShowBarrelShopEachLevel": 2)");
    _root.Write("config/game.json", config);
    const std::string crowd = LevelWithWaves(_root.Root(), R"([{"EnemyTemplateRef": "templates/enemies/enemy_simple",
                                                               "SpawnCount": 12, "NextWaveWaitTime": 0}])");
    _root.Write("templates/levels/fixture_easy.json", crowd);
    _root.Write("templates/levels/fixture_hard.json", crowd);

    for (int level : {1, 2}) {
        const App::SimulatedRun run = App::PlayLevel(_root.Root(), level, 1, 7, false, 120.0);
        ASSERT_TRUE(run.Finished) << "level " << level;
        EXPECT_EQ(run.Record.BarrelsUsed, level == 2 ? 1 : 0) << "level " << level;
    }
}

// A run can start holding bonuses, as a player holds those picked earlier in the world: on the level of
// armoured climbers more damage changes the round, and the report's header names what was held.
TEST_F(Simulator, HeldBonusesChangeTheRunAndAreNamedInTheReport) {
    using Modules::RP::Data::PlayerUpgradeType;
    const std::vector<PlayerUpgradeType> held = {PlayerUpgradeType::IncreaseDamage, PlayerUpgradeType::IncreaseDamage,
                                                 PlayerUpgradeType::TripleShoot};
    const App::SimulatedRun plain = App::PlayLevel(_root.Root(), 2, 1, 7, false, 120.0);
    const App::SimulatedRun strong = App::PlayLevel(_root.Root(), 2, 1, 7, false, 120.0, held);
    ASSERT_TRUE(plain.Finished);
    ASSERT_TRUE(strong.Finished);
    EXPECT_TRUE(strong.Record.Won);
    if (plain.Record.Won) {
        EXPECT_LT(strong.Record.Seconds, plain.Record.Seconds);
    }

    // Held from the start of a world's first level too, and more health is health to spend: the easy
    // level is won with the raised maximum filled.
    const App::SimulatedRun first = App::PlayLevel(_root.Root(), 1, 1, 7, false, 120.0);
    const std::vector<PlayerUpgradeType> health = {PlayerUpgradeType::MoreHP};
    const App::SimulatedRun firstHeld = App::PlayLevel(_root.Root(), 1, 1, 7, false, 120.0, health);
    ASSERT_TRUE(first.Record.Won);
    ASSERT_TRUE(firstHeld.Record.Won);
    EXPECT_GT(firstHeld.Record.MaxHP, first.Record.MaxHP);
    EXPECT_GT(firstHeld.Record.HPLeft, first.Record.MaxHP);

    App::SimulateOptions options = Options(1, "held");
    EXPECT_EQ(App::FormatReport(options, {plain}).find("holding"), std::string::npos);
    options.Bonuses = held;
    EXPECT_NE(App::FormatReport(options, {strong}).find("Every run starts holding: IncreaseDamage, IncreaseDamage, "
                                                        "TripleShoot."),
              std::string::npos);
}

TEST(SimulatorOptions, BonusNamesAreTheContentsAndOthersAreRefused) {
    for (int i = 0; i < Modules::RP::Data::PlayerUpgradeTypeCount; ++i) {
        const auto type = static_cast<Modules::RP::Data::PlayerUpgradeType>(i);
        EXPECT_EQ(App::BonusByName(App::BonusName(type)), type) << i;
    }
    EXPECT_EQ(App::BonusByName("Frost"), Modules::RP::Data::PlayerUpgradeType::Frost);
    for (const char* bad : {"", "tripleshoot", "Multishot", "Frost "}) EXPECT_EQ(App::BonusByName(bad), std::nullopt);

    // On the command line a bad name is refused before anything is played, naming it and the choices.
    const std::string out = (std::filesystem::path(::testing::TempDir()) / "rampart_bad_bonus").string();
    std::vector<std::string> args = {"rampart", "simulate", "--levels", "1", "--out", out,
                                     "--bonus", "Frost", "--bonus", "Frosty"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int code = App::Run(static_cast<int>(argv.size()), argv.data());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("--bonus 'Frosty' is not a bonus type"), std::string::npos) << err;
    EXPECT_NE(err.find("TripleShoot, Ricochet"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out) / "report.md"));
}

TEST(SimulatorOptions, RefusesAnEmptyRange) {
    App::SimulateOptions options;
    options.FirstLevel = 3;
    options.LastLevel = 2;
    EXPECT_THROW(App::Simulate(options, nullptr), std::runtime_error);
    options.FirstLevel = 1;
    options.Runs = 0;
    EXPECT_THROW(App::Simulate(options, nullptr), std::runtime_error);
}

} // namespace

namespace {

// The report's curve lines judge each world on its own: the jump back up at a world's start is no step.
TEST(SimulatorReport, JudgesTheCurveWorldByWorld) {
    App::SimulateOptions options;
    options.FirstLevel = 1;
    options.LastLevel = 4;
    options.Runs = 2;
    options.IdleRuns = 0;
    options.FirstWorldLevels = 2;
    options.NextWorldEachLevel = 2;
    // Wins per level: 2, 1 | 2, 0.
    const int wins[] = {2, 1, 2, 0};
    std::vector<App::SimulatedRun> runs;
    for (int level = 1; level <= 4; ++level)
        for (int run = 1; run <= 2; ++run) {
            App::SimulatedRun r;
            r.Level = level;
            r.Run = run;
            r.Finished = true;
            r.Record.Won = run <= wins[level - 1];
            r.Record.Seconds = 30.0 + run;
            r.Record.LostTo = r.Record.Won ? "" : "strike";
            runs.push_back(r);
        }
    const std::string report = App::FormatReport(options, runs);
    EXPECT_NE(report.find("of one world: 100 points (into level 4)"), std::string::npos) << report;
    EXPECT_NE(report.find("level 2 (world 1) 50 %, level 4 (world 2) 0 %"), std::string::npos) << report;
    EXPECT_NE(report.find("lost rounds: 3 (3 to strikes, 0 to touch"), std::string::npos) << report;
}

} // namespace
