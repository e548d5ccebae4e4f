/*
 * Plays many rounds with the bot and turns them into a Markdown table and an SVG chart. Simulate
 * lists the jobs, plays them in this process or in forked children, sorts the results and writes
 * both files. Each job goes through PlayLevel, which boots a fresh runtime with an in-memory save
 * and runs it until the first round ends or time is up. Both formatters condense the runs with
 * Summarise, so the table and the chart show the same figures.
 */
#include "app/lib/Simulate.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/lib/Runtime.h"
#include "app/lib/StateDump.h"
#include "game/upgrades/Components.h"
#include "game/common/Components.h"
#include "platform/ecs/World.h"
#include "platform/services/Log.h"

namespace App {
namespace {

using nlohmann::json;

// The keys must match those FromJson reads, since a child process returns its run in this form.
// The record's own level is not written; FromJson copies it from the run.
json ToJson(const SimulatedRun& run) {
    const RoundRecord& r = run.Record;
    return {{"level", run.Level},      {"run", run.Run},         {"seed", run.Seed},
            {"idle", run.Idle},        {"finished", run.Finished}, {"won", r.Won},
            {"seconds", r.Seconds},    {"hp", r.HPLeft},         {"maxHP", r.MaxHP},
            {"coins", r.CoinsEarned},  {"top", r.ReachedTop},    {"ladders", r.LaddersDown},
            {"barrels", r.BarrelsUsed}, {"bonuses", r.BonusesPicked}, {"lostTo", r.LostTo}};
}

// A missing key throws, so a field added here has to be added to ToJson as well.
SimulatedRun FromJson(const json& j) {
    SimulatedRun run;
    run.Level = j.at("level");
    run.Run = j.at("run");
    run.Seed = j.at("seed");
    run.Idle = j.at("idle");
    run.Finished = j.at("finished");
    RoundRecord& r = run.Record;
    r.Level = run.Level;
    r.Won = j.at("won");
    r.Seconds = j.at("seconds");
    r.HPLeft = j.at("hp");
    r.MaxHP = j.at("maxHP");
    r.CoinsEarned = j.at("coins");
    r.ReachedTop = j.at("top");
    r.LaddersDown = j.at("ladders");
    r.BarrelsUsed = j.at("barrels");
    r.BonusesPicked = j.at("bonuses");
    r.LostTo = j.at("lostTo").get<std::string>();
    return run;
}

struct Job {
    int Level;
    int Run;
    bool Idle;
};

// Idle runs are numbered after the bot's runs, so they get seeds of their own: with 5 runs and 2
// idle ones, a level has runs 1 to 5 with the bot moving and 6 and 7 standing still.
std::vector<Job> Jobs(const SimulateOptions& options) {
    std::vector<Job> jobs;
    for (int level = options.FirstLevel; level <= options.LastLevel; ++level) {
        for (int run = 1; run <= options.Runs; ++run) jobs.push_back({level, run, false});
        for (int run = 1; run <= options.IdleRuns; ++run) jobs.push_back({level, options.Runs + run, true});
    }
    return jobs;
}

// The seed depends on the base, level and run number and not on when or where the job is played,
// so the number of parallel jobs does not change it.
SimulatedRun PlayJob(const SimulateOptions& options, const Job& job) {
    return PlayLevel(options.ContentRoot, job.Level, job.Run, RunSeed(options.Seed, job.Level, job.Run), job.Idle,
                     options.TimeoutSeconds, options.Bonuses);
}

void Progress(std::FILE* out, std::size_t done, std::size_t total, int level) {
    if (!out) return;
    // The carriage return writes over the previous count, and the trailing spaces cover what a
    // longer line left behind.
    std::fprintf(out, "\rsimulate: %zu/%zu runs done (level %d)   ", done, total, level);
    std::fflush(out);
}

// Plays the jobs in child processes, at most `width` at once; each child writes its run as one JSON
// line to its pipe.
std::vector<SimulatedRun> PlayInChildren(const SimulateOptions& options, const std::vector<Job>& jobs, int width,
                                         std::FILE* progress) {
    std::vector<SimulatedRun> runs;
    std::map<pid_t, std::pair<int, std::size_t>> running; // pid -> (read end, job)
    std::size_t next = 0;
    // Text still buffered at a fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < width) {
            int fds[2];
            if (pipe(fds) != 0) throw std::runtime_error("simulate: cannot create a pipe");
            const pid_t pid = fork();
            if (pid < 0) throw std::runtime_error("simulate: cannot start a child process");
            if (pid == 0) {
                // The child only writes, so it gives up the read end.
                close(fds[0]);
                const std::string line = ToJson(PlayJob(options, jobs[next])).dump() + "\n";
                std::size_t written = 0;
                // A write may take just part of the line, and the loop goes on from there. A
                // failed write ends the child with status 1, which the parent records as a crash.
                while (written < line.size()) {
                    const ssize_t n = write(fds[1], line.data() + written, line.size() - written);
                    if (n <= 0) _exit(1);
                    written += static_cast<std::size_t>(n);
                }
                // Leaves at once, without running the exit handlers and static destructors
                // inherited from the parent.
                _exit(0);
            }
            // Closed before the next fork, so neither the parent nor a later child holds this
            // write end. The read below sees the end of the text only when no process has it open.
            close(fds[1]);
            running[pid] = {fds[0], next};
            ++next;
        }
        int status = 0;
        // Waits for whichever child ends first, so a long round does not keep a free place from
        // being filled. The pipe is read after that, so a run's line has to fit in the pipe's
        // buffer; a longer one would leave the child blocked in write and the parent waiting here.
        const pid_t pid = waitpid(-1, &status, 0);
        const auto found = running.find(pid);
        if (found == running.end()) continue;
        const auto [fd, index] = found->second;
        running.erase(found);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        const Job& job = jobs[index];
        SimulatedRun run;
        // The text is parsed only after a normal exit with status 0, so a half-written line from a
        // failed child never reaches the parser.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) {
            run = FromJson(json::parse(text));
        } else {
            // A crashed run is reported as an unfinished one rather than hidden.
            run.Level = job.Level;
            run.Run = job.Run;
            run.Idle = job.Idle;
            run.Seed = RunSeed(options.Seed, job.Level, job.Run);
            run.Record.Level = job.Level;
            // Neither "strike" nor "touch", so the report counts it in the remainder it calls
            // unfinished or crashed.
            run.Record.LostTo = "crash";
        }
        // Results arrive in the order the children end; Simulate sorts them afterwards.
        runs.push_back(run);
        Progress(progress, runs.size(), jobs.size(), job.Level);
    }
    return runs;
}

// Takes the values by copy because it sorts them. With 4 values, p = 0.5 gives rank 2, the second
// smallest, and p = 0.9 gives ceil(3.6) = 4, the largest. An empty list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least p of the values at or below it.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    // The clamp covers p = 0, whose rank 0 would point before the first value.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The figures of one level. Runs and all that is derived from it leave out the idle runs, which
// have their own two counts.
struct LevelSummary {
    int Level = 0;
    int Runs = 0;
    int Wins = 0;
    int Unfinished = 0;
    int Strikes = 0;
    int Touches = 0;
    int IdleRuns = 0;
    int IdleWins = 0;
    double MedianTime = 0.0;
    double P90Time = 0.0;
    double HPLeft = 0.0; // mean over won runs, in % of the maximum
    double Coins = 0.0, Top = 0.0, Ladders = 0.0, Barrels = 0.0, Bonuses = 0.0; // means
    // Unfinished and crashed runs stay in the divisor, so they lower the rate just as lost rounds
    // do.
    double WinRate() const { return Runs ? 100.0 * Wins / Runs : 0.0; }
};

// Gives one entry for each level in the range, in rising order, even where no run matches. The
// formatters rely on this order when they compare neighbours.
std::vector<LevelSummary> Summarise(const SimulateOptions& options, const std::vector<SimulatedRun>& runs) {
    std::vector<LevelSummary> out;
    for (int level = options.FirstLevel; level <= options.LastLevel; ++level) {
        LevelSummary s;
        s.Level = level;
        std::vector<double> times;
        double hp = 0.0;
        for (const SimulatedRun& run : runs) {
            if (run.Level != level) continue;
            const RoundRecord& r = run.Record;
            // Idle runs stop here, so a player who stands still does not affect the times, means
            // or win rate.
            if (run.Idle) {
                ++s.IdleRuns;
                if (run.Finished && r.Won) ++s.IdleWins;
                continue;
            }
            ++s.Runs;
            if (!run.Finished) ++s.Unfinished;
            if (run.Finished && r.Won) {
                ++s.Wins;
                // Summed as percentages because the maximum can differ between runs: 50 of 100 and
                // 150 of 200 average to 62.5 %. A maximum of zero adds nothing.
                hp += r.MaxHP > 0.0f ? 100.0 * r.HPLeft / r.MaxHP : 0.0;
            }
            if (r.LostTo == "strike") ++s.Strikes;
            if (r.LostTo == "touch") ++s.Touches;
            // Lost rounds count towards the times too; an unfinished run has no round time to add.
            if (run.Finished) times.push_back(r.Seconds);
            // These sums run over all the bot's runs, won or not, and are divided by Runs below.
            s.Coins += r.CoinsEarned;
            s.Top += r.ReachedTop;
            s.Ladders += r.LaddersDown;
            s.Barrels += r.BarrelsUsed;
            s.Bonuses += r.BonusesPicked;
        }
        if (s.Runs) {
            s.Coins /= s.Runs;
            s.Top /= s.Runs;
            s.Ladders /= s.Runs;
            s.Barrels /= s.Runs;
            s.Bonuses /= s.Runs;
        }
        // Averaged over wins alone. Without a win it stays 0, and the report prints a dash
        // instead.
        if (s.Wins) hp /= s.Wins;
        s.HPLeft = hp;
        s.MedianTime = Percentile(times, 0.5);
        s.P90Time = Percentile(times, 0.9);
        out.push_back(s);
    }
    return out;
}

// Frames until the booted game shows its start screen (at most 10 s of game time).
void UntilStartScreen(Runtime& runtime) {
    // Returns without a sign when the time runs out, so callers go on either way.
    for (int i = 0; i < 600 && !IsScreenShown(runtime, "StartScreen"); ++i) runtime.Frame();
}

std::string Fixed(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

} // namespace

using Modules::RP::Data::PlayerUpgradeType;
using Modules::RP::Data::PlayerUpgradeTypeNames;

// The position in the name table is taken as the enum value, so the table must follow the enum's
// order from 0. The match is exact, including case.
std::optional<PlayerUpgradeType> BonusByName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(PlayerUpgradeTypeNames); ++i)
        if (PlayerUpgradeTypeNames[i] == name) return static_cast<PlayerUpgradeType>(i);
    return std::nullopt;
}

std::string_view BonusName(PlayerUpgradeType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative value becomes a huge index in the cast, so this one comparison catches both ends.
    return index < std::size(PlayerUpgradeTypeNames) ? PlayerUpgradeTypeNames[index] : std::string_view("?");
}

std::string BonusNames() {
    std::string names;
    for (std::string_view name : PlayerUpgradeTypeNames) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

// Base 1, level 2, run 3 gives 1000003 + 2000 + 3 = 1002006. Under one base the seeds differ as
// long as run numbers stay within 1 to 1000; run 1001 of level 1 would equal run 1 of level 2.
// Idle runs share this numbering.
uint64_t RunSeed(uint64_t base, int level, int run) {
    return base * 1000003ull + static_cast<uint64_t>(level) * 1000ull + static_cast<uint64_t>(run);
}

SimulatedRun PlayLevel(const std::filesystem::path& contentRoot, int level, int run, uint64_t seed, bool idle,
                       double timeoutSeconds, std::span<const Modules::RP::Data::PlayerUpgradeType> bonuses) {
    SimulatedRun result;
    result.Level = level;
    result.Run = run;
    result.Seed = seed;
    result.Idle = idle;
    result.Record.Level = level;

    RunOptions options;
    options.ContentRoot = contentRoot;
    options.InMemoryStore = true;
    options.Seed = seed;
    // Levels count from 1 here and from 0 in the save, so level 3 is stored as 2.
    options.StartLevel = level - 1;
    Runtime runtime(options);
    if (!runtime.Boot()) {
        // The round was never played; the label tells this case apart from a lost round.
        result.Record.LostTo = "boot";
        return result;
    }
    if (BarrelShopBefore(runtime, level - 1)) {
        // A player who came through the levels before meets the barrel shop here (entering the level
        // from the last one's result screen asks for it); the run enters the same way, so the shop and
        // the barrel bought there play their part.
        UntilStartScreen(runtime);
        // The request is an entity carrying just this tag, which the game handles in the frames
        // that follow.
        if (Ecs::World* world = FindGameWorld(runtime))
            world->Add<Modules::RP::InteractionObject::Components::ShowBarrelShopTag>(world->NewEntity());
    }
    if (!bonuses.empty()) {
        // Taken on the start screen as a player takes an offered bonus (its effect at once: more health
        // fills the added health), after the level has set up its own, so a world's first level keeps them.
        UntilStartScreen(runtime);
        if (Ecs::World* world = FindGameWorld(runtime)) {
            for (const auto type : bonuses) {
                auto& signal = world->Add<Modules::RP::PlayerUpgrade::Components::NewUpgradeSignal>(world->NewEntity());
                signal.Upgrade = type;
            }
        }
        // One frame with the signals in the world before the bot is attached.
        runtime.Frame();
    }
    BotSettings settings;
    // An idle run still gets a bot, because its list of rounds is how the loop below learns that
    // the round has ended.
    settings.Moves = !idle;
    Bot bot(runtime, settings);
    bot.Attach();
    const int frames = static_cast<int>(std::ceil(timeoutSeconds * 60.0));
    // Stops after the frame in which the first round is recorded, so a following round is not
    // played out.
    for (int i = 0; i < frames && bot.GetRounds().empty(); ++i) runtime.Frame();
    bot.Detach();
    if (!bot.GetRounds().empty()) {
        result.Record = bot.GetRounds().front();
        // Replaces the level the bot recorded with the number asked for, which Summarise matches
        // on.
        result.Record.Level = level;
        result.Finished = true;
    }
    return result;
}

// Bad options and an unusable output folder throw before a round is played. The sorted runs are
// returned as well as written out.
std::vector<SimulatedRun> Simulate(const SimulateOptions& options, std::FILE* progress) {
    if (options.FirstLevel < 1 || options.LastLevel < options.FirstLevel)
        throw std::runtime_error("simulate: the level range must be A-B with 1 <= A <= B");
    if (options.Runs < 1) throw std::runtime_error("simulate: --runs must be at least 1");
    // The output folder first, so a bad --out is reported before minutes of play.
    std::error_code ec;
    // The result is left to the next check, which asks whether the folder is there now, whoever
    // made it.
    std::filesystem::create_directories(options.Out, ec);
    if (!std::filesystem::is_directory(options.Out, ec))
        throw std::runtime_error("simulate: cannot create the output folder " + options.Out.string());
    const std::vector<Job> jobs = Jobs(options);
    std::vector<SimulatedRun> runs;
    Progress(progress, 0, jobs.size(), options.FirstLevel);
    // With one job at a time nothing is forked and the rounds are played in this process.
    if (options.Jobs <= 1) {
        Engine::Log::SetTerminalEnabled(false);
        for (const Job& job : jobs) {
            runs.push_back(PlayJob(options, job));
            Progress(progress, runs.size(), jobs.size(), job.Level);
        }
        Engine::Log::SetTerminalEnabled(true);
    } else {
        Engine::Log::SetTerminalEnabled(false); // the children inherit it: their games log nothing here
        runs = PlayInChildren(options, jobs, options.Jobs, progress);
        Engine::Log::SetTerminalEnabled(true);
    }
    if (progress) std::fprintf(progress, "\n");
    // Children end in any order; sorting by level and then run makes the files independent of it.
    std::sort(runs.begin(), runs.end(), [](const SimulatedRun& a, const SimulatedRun& b) {
        return std::tie(a.Level, a.Run) < std::tie(b.Level, b.Run);
    });

    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream file(options.Out / name, std::ios::trunc);
        file << text;
        // Closed before the test, so an error that shows only when the last buffered text is
        // written is caught too.
        file.close();
        if (!file) throw std::runtime_error("simulate: cannot write " + (options.Out / name).string());
    };
    write("report.md", FormatReport(options, runs));
    write("curve.svg", FormatCurve(options, runs));
    return runs;
}

std::string FormatReport(const SimulateOptions& options, const std::vector<SimulatedRun>& runs) {
    const std::vector<LevelSummary> levels = Summarise(options, runs);
    std::ostringstream out;
    out << "# Balance report\n\n";
    out << "Levels " << options.FirstLevel << "-" << options.LastLevel << ", " << options.Runs
        << " bot runs each (seeds from " << options.Seed << "), " << options.IdleRuns
        << " run(s) each by a player who never moves; every run is a fresh game started at its level "
           "(through the barrel shop where the shop comes before it), limited to "
        << Fixed(options.TimeoutSeconds, 0) << " s of game time.";
    if (!options.Bonuses.empty()) {
        out << " Every run starts holding:";
        for (std::size_t i = 0; i < options.Bonuses.size(); ++i)
            out << (i ? ", " : " ") << BonusName(options.Bonuses[i]);
        out << ".";
    }
    out << "\n\n";
    out << "| level | win % | median s | p90 s | HP left % | coins | reached top | ladders down | barrels "
           "| bonuses | lost: strike / touch | unfinished | still player |\n";
    // Thirteen cells, as in the heading above and the rows below; a new column needs one in each
    // of the three.
    out << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    int strikes = 0, touches = 0, lost = 0;
    for (const LevelSummary& s : levels) {
        out << "| " << s.Level << " | " << Fixed(s.WinRate(), 0) << " | " << Fixed(s.MedianTime, 1) << " | "
            << Fixed(s.P90Time, 1) << " | " << (s.Wins ? Fixed(s.HPLeft, 0) : "-") << " | " << Fixed(s.Coins, 1)
            << " | " << Fixed(s.Top, 1) << " | " << Fixed(s.Ladders, 1) << " | " << Fixed(s.Barrels, 1) << " | "
            << Fixed(s.Bonuses, 1) << " | " << s.Strikes << " / " << s.Touches << " | " << s.Unfinished << " | "
            << (s.IdleRuns ? std::to_string(s.IdleWins) + "/" + std::to_string(s.IdleRuns) + " won" : "-")
            << " |\n";
        strikes += s.Strikes;
        touches += s.Touches;
        // Every bot run that was not won counts as lost. With 10 runs, 6 wins, 2 strikes and 1
        // touch, 4 are lost and the closing line gives the remaining 1 as unfinished or crashed.
        lost += s.Runs - s.Wins;
    }
    out << "\nRuns: " << runs.size() << "; lost rounds: " << lost << " (" << strikes << " to strikes, " << touches
        << " to touch, " << (lost - strikes - touches) << " unfinished or crashed).\n";
    // The steepest change between neighbouring levels of one world, and each world's last level.
    const auto world = [&](int level) {
        // With 5 levels in the first world and 10 in each later one, level 5 (index 4) is in world
        // 1, level 6 gives 0 / 10 + 2 = 2 and level 16 gives 10 / 10 + 2 = 3.
        const int index = level - 1;
        // Without both sizes all levels count as one world, which also avoids dividing by zero.
        if (options.FirstWorldLevels <= 0 || options.NextWorldEachLevel <= 0) return 1;
        if (index < options.FirstWorldLevels) return 1;
        return (index - options.FirstWorldLevels) / options.NextWorldEachLevel + 2;
    };
    double step = 0.0;
    int stepAt = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // A jump from one world's last level to the next world's first is left out.
        if (world(levels[i].Level) != world(levels[i - 1].Level)) continue;
        const double d = std::abs(levels[i].WinRate() - levels[i - 1].WinRate());
        // On a tie the earlier level is kept.
        if (d > step) {
            step = d;
            stepAt = levels[i].Level;
        }
    }
    if (levels.size() > 1)
        out << "Largest change of the win rate between neighbouring levels of one world: " << Fixed(step, 0)
            << " points (into level " << stepAt << ").\n";
    std::string lasts;
    // The last level of the range is listed too, even when its world goes on beyond it.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (i + 1 == levels.size() || world(levels[i + 1].Level) != world(levels[i].Level))
            lasts += (lasts.empty() ? "" : ", ") + std::string("level ") + std::to_string(levels[i].Level) + " (world " +
                     std::to_string(world(levels[i].Level)) + ") " + Fixed(levels[i].WinRate(), 0) + " %";
    if (options.FirstWorldLevels > 0) out << "Win rate at the end of each world in the range: " << lasts << ".\n";
    return out.str();
}

// Draws both curves over one plot area with a scale on each side. Sizes are in SVG units, with y
// growing downwards.
std::string FormatCurve(const SimulateOptions& options, const std::vector<SimulatedRun>& runs) {
    const std::vector<LevelSummary> levels = Summarise(options, runs);
    constexpr double W = 720.0, H = 360.0, Left = 60.0, Right = 60.0, Top = 40.0, Bottom = 50.0;
    const double plotW = W - Left - Right, plotH = H - Top - Bottom;
    const int count = static_cast<int>(levels.size());
    // The time axis covers at least 60 s and every 90th percentile. A median is never above that,
    // so its curve stays inside the plot.
    double maxTime = 60.0;
    for (const LevelSummary& s : levels) maxTime = std::max(maxTime, s.P90Time);
    // Rounded up to a multiple of 30 s: 95 becomes 120.
    maxTime = std::ceil(maxTime / 30.0) * 30.0;
    // The plot is 600 wide, so 4 levels stand at 60, 260, 460 and 660. A single level goes in the
    // middle, which also avoids dividing by zero.
    const auto x = [&](int i) { return Left + (count > 1 ? plotW * i / (count - 1) : plotW / 2); };
    // The plot is 270 high: 100 % lies at 40, 50 % at 175 and 0 % at 310.
    const auto yRate = [&](double rate) { return Top + plotH * (1.0 - rate / 100.0); };
    const auto yTime = [&](double t) { return Top + plotH * (1.0 - t / maxTime); };

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 "
        << W << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << W / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Win rate (blue, left) and "
           "median round time (orange, right) per level</text>\n";
    // Five grid lines serve both scales, since each stands for the same share of either: with a
    // 120 s axis the 25 % line is also 30 s.
    for (int r = 0; r <= 100; r += 25) {
        out << "<line x1=\"" << Left << "\" x2=\"" << W - Right << "\" y1=\"" << yRate(r) << "\" y2=\"" << yRate(r)
            << "\" stroke=\"#ddd\"/>\n";
        out << "<text x=\"" << Left - 6 << "\" y=\"" << yRate(r) + 4 << "\" text-anchor=\"end\" fill=\"#1f5fbf\">" << r
            << "%</text>\n";
        const double t = maxTime * r / 100.0;
        out << "<text x=\"" << W - Right + 6 << "\" y=\"" << yRate(r) + 4 << "\" fill=\"#d96c00\">" << Fixed(t, 0)
            << " s</text>\n";
    }
    for (int i = 0; i < count; ++i)
        out << "<text x=\"" << x(i) << "\" y=\"" << H - Bottom + 18 << "\" text-anchor=\"middle\">" << levels[i].Level
            << "</text>\n";
    out << "<text x=\"" << Left + plotW / 2 << "\" y=\"" << H - 10 << "\" text-anchor=\"middle\">level</text>\n";
    // The second argument turns a level's summary into a height, so one routine draws both curves.
    // The circles keep a single level visible, where the line has just one point.
    const auto polyline = [&](const char* colour, auto y) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2.5\" points=\"";
        for (int i = 0; i < count; ++i) out << (i ? " " : "") << Fixed(x(i), 1) << "," << Fixed(y(levels[i]), 1);
        out << "\"/>\n";
        for (int i = 0; i < count; ++i)
            out << "<circle cx=\"" << Fixed(x(i), 1) << "\" cy=\"" << Fixed(y(levels[i]), 1) << "\" r=\"3.5\" fill=\""
                << colour << "\"/>\n";
    };
    polyline("#1f5fbf", [&](const LevelSummary& s) { return yRate(s.WinRate()); });
    polyline("#d96c00", [&](const LevelSummary& s) { return yTime(s.MedianTime); });
    out << "</svg>\n";
    return out.str();
}

} // namespace App
