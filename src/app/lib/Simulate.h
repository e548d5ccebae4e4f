#pragma once
// The balance simulator behind `rampart simulate`: plays every level of a range several times with
// the autoplay bot (each run a fresh game with nothing saved, started at that level, its own seed)
// and writes a report (report.md: one row per level) and a chart (curve.svg: win rate and round
// time per level). Runs go to up to `Jobs` child processes at once (the engine's services are
// process-wide, so one game per process); with one job they play in this process, one after another.
// The same options give the same report: seeds are derived from the level and the run's number and
// the report holds nothing measured by a clock.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "app/lib/Bot.h"
#include "game/upgrades/PlayerUpgradeType.h"

namespace App {

struct SimulateOptions {
    int FirstLevel = 1; // 1-based, inclusive
    int LastLevel = 1;
    int Runs = 1;
    int Jobs = 1;
    int IdleRuns = 1;          // extra runs per level by a player who never moves
    double TimeoutSeconds = 400.0; // game seconds after which an unfinished run counts as lost
    uint64_t Seed = 1;
    // The worlds' sizes (the game configuration's), so the report can judge each world's curve; 0: the
    // range is taken as one world.
    int FirstWorldLevels = 0;
    int NextWorldEachLevel = 0;
    // Bonuses every run starts holding (one level each, repeated names add levels), to measure what a
    // bonus is worth; the bot still takes the ones offered after a won round.
    std::vector<Modules::RP::Data::PlayerUpgradeType> Bonuses;
    std::filesystem::path ContentRoot;
    std::filesystem::path Out;
};

struct SimulatedRun {
    int Level = 0;
    int Run = 0;
    uint64_t Seed = 0;
    bool Idle = false;
    bool Finished = false; // a round ended within the time limit
    RoundRecord Record;
};

// The seed of run `run` of level `level` (both from 1).
uint64_t RunSeed(uint64_t base, int level, int run);

// The bonus type of a content name ("TripleShoot", "Frost", ...); nullopt for any other text.
std::optional<Modules::RP::Data::PlayerUpgradeType> BonusByName(std::string_view name);
std::string_view BonusName(Modules::RP::Data::PlayerUpgradeType type);
// Every bonus name, for error messages.
std::string BonusNames();

// Plays level `level` (1-based) once, starting with `bonuses` held; a run whose round does not end in
// time is not Finished.
SimulatedRun PlayLevel(const std::filesystem::path& contentRoot, int level, int run, uint64_t seed, bool idle,
                       double timeoutSeconds,
                       std::span<const Modules::RP::Data::PlayerUpgradeType> bonuses = {});

// Plays everything and writes the report; `progress` gets a line that is rewritten as runs finish.
// Returns the runs in level and run order. Throws std::runtime_error when a child cannot be started
// or the output cannot be written.
std::vector<SimulatedRun> Simulate(const SimulateOptions& options, std::FILE* progress);

// The markdown report and the chart of a finished simulation.
std::string FormatReport(const SimulateOptions& options, const std::vector<SimulatedRun>& runs);
std::string FormatCurve(const SimulateOptions& options, const std::vector<SimulatedRun>& runs);

} // namespace App
