// A save folder damaged in every way a player's device or a curious player can damage it. For
// each case the game starts, plays a round (level 1's script) and saves, and an intact save is
// never lost: a damaged file is kept aside byte for byte, an intact one keeps its progress.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestSupport.h"
#include "run/RunSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::SqliteKeyValueStore;
using Engine::StoredValue;
using StoreTest::ReadBytes;
using StoreTest::WriteBytes;

// Level 1 (index 0): the one the script wins, so every round ends and is saved.
constexpr int SavedLevel = 0;
constexpr int SavedCoins = 500;
constexpr uid_t Nobody = 65534;

// The intact save every case starts from: progress in every key the game stores.
void WriteHealthySave(const fs::path& dir) {
    SqliteKeyValueStore store(dir);
    store.SetInt("rk_current_level", SavedLevel);
    store.SetFloat("rk_wall_player_hp", 80.0f);
    store.SetString("rk_wall_player_bonuses",
                    "AQAAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAQAAAAAAAAAAAAAAAAAAAA==");
    store.SetString("rk_wall_player_bought_upgrades", "AQEAAAAAAAAAAgAAAA==");
    store.SetInt("rak_wall_player_bought_barrel", 1);
    store.SetInt("rk_rp_first_enemy_kill", 1);
    store.SetInt("c_wallet_0", SavedCoins);
    store.SetInt("vibro_enabled", 1);
    store.SetInt("M_RK_SHUFFLE_last_id_value_levels_collection_a", 0);
    store.SetInt("M_RK_SHUFFLE_last_value_levels_collection_a", 0);
    // Enough entries that the file spans several pages, as a long-played save does.
    for (int i = 0; i < 40; ++i) store.SetString("filler_" + std::to_string(i), std::string(300, 'f'));
}

// Runs `write` in a child killed right after it, so the journal of what it committed stays.
void KilledWriter(const std::function<void()>& write) {
    const pid_t pid = fork();
    if (pid == 0) {
        write();
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string JournalOfAnotherDatabase() {
    StoreTest::TempDirectory other;
    const fs::path db = other.Path() / "other.db";
    KilledWriter([&] {
        sqlite3* handle = nullptr;
        sqlite3_open(db.c_str(), &handle);
        sqlite3_exec(
            handle,
            "PRAGMA journal_mode = WAL; CREATE TABLE t (a, b); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
            "ALL SELECT i + 1 FROM n WHERE i < 100) INSERT INTO t SELECT i, randomblob(200) FROM n;",
            nullptr, nullptr, nullptr);
        raise(SIGKILL);
    });
    return ReadBytes(db.string() + "-wal");
}

std::string JournalOfAnotherSave() {
    StoreTest::TempDirectory other;
    KilledWriter([&] {
        SqliteKeyValueStore store(other.Path());
        store.SetInt("rk_current_level", 0);
        store.SetInt("c_wallet_0", 1);
        store.Save();
        raise(SIGKILL);
    });
    return ReadBytes(other.Path() / "save.db-wal");
}

void ChownAll(const fs::path& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (lchown(entry.path().c_str(), Nobody, Nobody) != 0) ADD_FAILURE() << "chown " << entry.path();
    if (lchown(dir.c_str(), Nobody, Nobody) != 0) ADD_FAILURE() << "chown " << dir;
}

// What a case does to the healthy save before the game starts, and what the save must be after.
enum class Expect {
    Intact,   // the save's progress is read and kept: level and coins never go back
    KeptAside // the file is damaged: moved aside byte for byte, the game starts afresh
};

struct FileCase {
    const char* Name;
    std::function<void(const fs::path& dir, const fs::path& file)> Damage;
    Expect After;
    bool AsNobody = false; // permissions only bind a user other than root
};

struct RunResult {
    int Code = -1;
    nlohmann::json Dump;
};

RunResult PlayARound(const fs::path& dir, const fs::path& scratch, bool asNobody) {
    const fs::path dump = scratch / "dump.json";
    // Level 1's moves, then the first bonus offer taken a few times, so the won round ends and
    // is saved. A save that sends the game to a later level plays that level's longer round: the
    // run lasts as long as the longest round may (120 s).
    std::vector<std::string> args = {"--headless",
                                     "--seconds",
                                     "120",
                                     "--data-dir",
                                     dir.string(),
                                     "--script",
                                     std::string(RAMPART_SOURCE_DIR) + "/tests/run/data/round.json",
                                     "--dump-state",
                                     dump.string()};
    RunResult result;
    if (asNobody) {
        // The dump goes to a folder the child may write.
        fs::permissions(scratch, fs::perms::all, fs::perm_options::add);
        const pid_t pid = fork();
        if (pid == 0) {
            if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(120);
            setenv("XDG_STATE_HOME", scratch.c_str(), 1);
            _exit(RunTest::RunToEnd(args));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        result.Code = RunTest::RunToEnd(args);
    }
    result.Dump = nlohmann::json::parse(ReadBytes(dump), nullptr, false);
    return result;
}

// True when the run started a round and ended it (which saves it).
bool PlayedARound(const nlohmann::json& dump) {
    if (!dump.is_object()) return false;
    bool started = false, ended = false;
    for (const auto& event : dump["analytics"]) {
        started = started || event["name"] == "ProgressionStart";
        ended = ended || event["name"] == "ProgressionComplete" || event["name"] == "ProgressionFailed";
    }
    return started && ended;
}

// A clean run, or one whose later "Continue" clicks found no button (exit code 3) once the round
// was over.
bool RanThrough(int code) {
    return code == 0 || code == 3;
}

// The saved level and coins now in the folder (read as the game would).
std::pair<int, int> SavedProgress(const fs::path& dir) {
    Engine::Log::ScopedCapture quiet;
    SqliteKeyValueStore store(dir);
    return {store.GetInt("rk_current_level", 0), store.GetInt("c_wallet_0", 0)};
}

TEST(DamagedSave, EveryDamageStartsTheGamePlaysARoundAndKeepsAnIntactSave) {
    std::mt19937 random(7);
    const std::string foreignJournal = JournalOfAnotherDatabase();
    const std::string otherSaveJournal = JournalOfAnotherSave();
    ASSERT_GT(foreignJournal.size(), 1000u);
    ASSERT_GT(otherSaveJournal.size(), 100u);
    const auto overwrite = [](std::size_t from, std::size_t to, const std::function<char(char)>& by) {
        return [=](const fs::path&, const fs::path& file) {
            std::string bytes = ReadBytes(file);
            for (std::size_t i = from; i < std::min(to, bytes.size()); ++i) bytes[i] = by(bytes[i]);
            WriteBytes(file, bytes);
        };
    };
    const FileCase cases[] = {
        {"empty file", [](auto&, auto& file) { WriteBytes(file, ""); }, Expect::KeptAside},
        {"truncated", [](auto&, auto& file) { WriteBytes(file, ReadBytes(file).substr(0, 6000)); },
         Expect::KeptAside},
        {"zeroed page", overwrite(4096, 8192, [](char) { return '\0'; }), Expect::KeptAside},
        {"flipped bytes", overwrite(4096 + 8, 4096 + 600, [](char c) { return static_cast<char>(~c); }),
         Expect::KeptAside},
        {"garbage header", overwrite(0, 100, [&](char) { return static_cast<char>(random()); }),
         Expect::KeptAside},
        {"50 MB of junk",
         [&](auto&, auto& file) {
             std::string junk(50u << 20, '\0');
             for (char& c : junk) c = static_cast<char>(random());
             WriteBytes(file, junk);
         },
         Expect::KeptAside},
        {"journal of a foreign database",
         [&](auto&, auto& file) { WriteBytes(file.string() + "-wal", foreignJournal); }, Expect::Intact},
        {"journal of another save",
         [&](auto&, auto& file) { WriteBytes(file.string() + "-wal", otherSaveJournal); }, Expect::Intact},
        {"read-only file", [](auto&, auto& file) { fs::permissions(file, fs::perms::owner_read); },
         Expect::Intact, true},
        {"read-only folder",
         [](auto& dir, auto&) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
         Expect::Intact, true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StoreTest::TempDirectory scratch;
        const fs::path dir = scratch.Path() / "data";
        const fs::path file = dir / "save.db";
        WriteHealthySave(dir);
        if (c.AsNobody && geteuid() == 0) ChownAll(dir);
        c.Damage(dir, file);
        const std::string damaged = ReadBytes(file);
        const bool writable = !c.AsNobody;

        const RunResult run = PlayARound(dir, scratch.Path(), c.AsNobody);
        EXPECT_TRUE(RanThrough(run.Code)) << run.Code;
        EXPECT_TRUE(PlayedARound(run.Dump)) << "the game did not play a round";
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        if (c.After == Expect::KeptAside) {
            const auto aside = StoreTest::NamesStartingWith(dir, "save.db.corrupt-"); // with its -wal, -shm
            ASSERT_FALSE(aside.empty());
            EXPECT_TRUE(ReadBytes(dir / aside[0]) == damaged) << "the damaged file is kept as it was";
        } else {
            EXPECT_TRUE(StoreTest::NamesStartingWith(dir, "save.db.corrupt-").empty());
            EXPECT_GE(run.Dump["wallets"]["0"].get<int>(), SavedCoins)
                << "the game did not start with the saved coins";
            if (writable) {
                const auto [level, coins] = SavedProgress(dir);
                EXPECT_GE(level, SavedLevel);
                EXPECT_GE(coins, SavedCoins);
            } else {
                EXPECT_TRUE(ReadBytes(file) == damaged) << "a save that cannot be written is left as it was";
            }
        }
        if (writable) {
            EXPECT_EQ(StoreTest::IntegrityOf(file), "ok");
        }
    }

    // A directory where the file should be: left alone, the game plays with progress in memory.
    StoreTest::TempDirectory scratch;
    const fs::path dir = scratch.Path() / "data";
    fs::create_directories(dir / "save.db" / "inside");
    const RunResult run = PlayARound(dir, scratch.Path(), false);
    EXPECT_TRUE(RanThrough(run.Code)) << run.Code;
    EXPECT_TRUE(PlayedARound(run.Dump));
    EXPECT_TRUE(fs::is_directory(dir / "save.db" / "inside"));
}

// Every key the game stores, holding a value of the wrong kind, a negative, an enormous and a
// short one: the game plays a round and saves, and the rest of the progress stays.
TEST(DamagedSave, EveryStoredKeyWithABadValueStillPlaysAndKeepsTheRest) {
    struct Key {
        const char* Name;
        Engine::ValueKind Kind; // what the game stores there (arrays are texts)
        bool Array;
    };
    const Key keys[] = {
        {"rk_current_level", Engine::ValueKind::Int, false},
        {"rk_wall_player_hp", Engine::ValueKind::Float, false},
        {"rk_wall_player_bonuses", Engine::ValueKind::String, true},
        {"rk_wall_player_bought_upgrades", Engine::ValueKind::String, true},
        {"rak_wall_player_bought_barrel", Engine::ValueKind::Int, false},
        {"rk_rp_first_enemy_kill", Engine::ValueKind::Int, false},
        {"c_wallet_0", Engine::ValueKind::Int, false},
        {"c_wallet_1", Engine::ValueKind::Int, false},
        {"c_wallet_2", Engine::ValueKind::Int, false},
        {"vibro_enabled", Engine::ValueKind::Int, false},
        {"M_RK_SHUFFLE_last_id_value_levels_collection_a", Engine::ValueKind::Int, false},
        {"M_RK_SHUFFLE_last_value_levels_collection_a", Engine::ValueKind::Int, false},
    };
    struct Variant {
        const char* Name;
        std::function<StoredValue(const Key&)> Value;
    };
    const Variant variants[] = {
        {"wrong kind",
         [](const Key& k) {
             return k.Kind == Engine::ValueKind::String ? StoredValue(7)
                                                        : StoredValue(std::string("not a number"));
         }},
        {"negative",
         [](const Key& k) {
             if (k.Array) return StoredValue(std::string("Af////8AAAAAAAAAAA=="));
             return k.Kind == Engine::ValueKind::Float ? StoredValue(-1.0f) : StoredValue(-1);
         }},
        {"enormous",
         [](const Key& k) {
             if (k.Array) return StoredValue(std::string("Af///3////9/////fw=="));
             return k.Kind == Engine::ValueKind::Float ? StoredValue(FLT_MAX) : StoredValue(INT_MAX);
         }},
        {"short",
         [](const Key& k) {
             return k.Array ? StoredValue(std::string("AQEAAAA=")) : StoredValue(std::string());
         }},
    };
    for (const Key& key : keys) {
        for (const Variant& variant : variants) {
            SCOPED_TRACE(std::string(key.Name) + ": " + variant.Name);
            StoreTest::TempDirectory scratch;
            const fs::path dir = scratch.Path() / "data";
            WriteHealthySave(dir);
            {
                SqliteKeyValueStore store(dir);
                StoreTest::SetEntry(store, {key.Name, variant.Value(key)});
            }
            const RunResult run = PlayARound(dir, scratch.Path(), false);
            EXPECT_TRUE(RanThrough(run.Code)) << run.Code;
            ASSERT_TRUE(PlayedARound(run.Dump)) << "the game did not play a round";
            EXPECT_TRUE(StoreTest::NamesStartingWith(dir, "save.db.").empty()) << "nothing is set aside";
            EXPECT_EQ(StoreTest::IntegrityOf(dir / "save.db"), "ok");
            const auto [level, coins] = SavedProgress(dir);
            EXPECT_GE(level, std::string(key.Name) == "rk_current_level" ? 0 : SavedLevel);
            EXPECT_GE(coins, std::string(key.Name) == "c_wallet_0" ? 0 : SavedCoins);
            const nlohmann::json& player = run.Dump["player"];
            if (player.is_object()) {
                EXPECT_GT(player["CurrentHP"].get<float>(), 0.0f) << "the archer plays alive";
            }
        }
    }
}

} // namespace
