// Whole headless runs on inputs a careless or hostile user may give: content that references what
// does not exist, saves holding bytes that are not UTF-8, scripts that cannot be played.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/App.h"
#include "platform/services/Log.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace HostileRunTest {

namespace fs = std::filesystem;

// Owns one fresh temporary folder for as long as the object lives. Declare it before stores or
// streams opened inside it: locals are destroyed in reverse order, so those close before the
// folder is removed.
class Scratch {
public:
    Scratch() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and
        // the real folder name is read back from it.
        std::string pattern = (fs::temp_directory_path() / "rampart-run-XXXXXX").string();
        // ADD_FAILURE rather than an ASSERT macro, because those return from the function and a
        // constructor does not allow that.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        _path = pattern;
    }
    ~Scratch() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

std::string ReadText(const fs::path& path) {
    // Binary mode keeps each byte as stored. A file that cannot be opened reads as empty text,
    // which then fails the JSON check in the dump test.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Replaces the first `from` in the file by `to`; fails the test when it is not there.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    // Only the first match is changed, so the cases quote enough text to be exact: the comma in
    // "SpawnCount": 2, keeps it from matching a count of 20.
    const std::size_t at = text.find(from);
    // ASSERT_NE leaves this helper only; the calling test goes on, already marked as failed.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    WriteText(file, text);
}

// Runs the program's entry point inside the test process and returns its exit code. What it prints
// is captured and dropped, so a test that needs the output has to call App::Run itself.
int RunRampart(std::vector<std::string> args) {
    args.insert(args.begin(), "rampart");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so the program name is inserted first and args
    // must not change from here on.
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = App::Run(static_cast<int>(argv.size()), argv.data());
    // Both captures must be ended before the next call, since googletest allows one open capture
    // per stream.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return code;
}

// A copy of the shipped content with one edit, and what a headless start on it must do.
struct BrokenContent {
    const char* Name;
    // Relative to the content root; the edit is made in the test's copy.
    const char* File;
    const char* From;
    const char* To;
    // The validate test looks for this text in the printed output instead.
    const char* Logged; // the error (logged exactly once by a run)
};

TEST(HostileRun, ContentThatFailsToLoadIsReportedOnceAndFailsTheRun) {
    const BrokenContent cases[] = {
        {"a catalogue level that does not exist", "config/levels.json", "\"templates/levels/level_1\"",
         "\"templates/levels/level_missing\"", "Addresables load operation failed"},
        {"a broken configuration", "config/game.json", "\"PlayerSpeed\"", "\"PlayerSped\"",
         "scene 1 cannot be loaded"},
        {"a broken level catalogue", "config/levels.json", "\"Levels\": [", "\"Levels\": 5, \"Other\": [",
         "scene 1 cannot be loaded"},
        {"a wave too large to play", "templates/levels/level_1.json", "\"SpawnCount\": 2,",
         "\"SpawnCount\": 2000000000,", "Addresables load operation failed"},
    };
    for (const BrokenContent& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made inside the loop, so each case starts from unedited content and an empty data
        // folder.
        Scratch scratch;
        const fs::path content = scratch.Path() / "content";
        fs::copy(std::string(RAMPART_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
        Edit(content / c.File, c.From, c.To);
        // Opened before the run so that messages logged during loading are counted too.
        Engine::Log::ScopedCapture log;
        const int code = RunRampart({"--headless", "--content", content.string(), "--data-dir",
                                     (scratch.Path() / "data").string(), "--seconds", "10"});
        EXPECT_EQ(code, 1);
        // Exactly one: zero would mean a silent failure, more would mean the same error repeated
        // during the run.
        EXPECT_EQ(log.Count(c.Logged), 1);
    }
}

// Every reference and count the game would trip over later is found by `rampart validate`.
TEST(HostileRun, ValidateResolvesReferencesAndBoundsCounts) {
    // Positions in the expected paths count from 0: editing level_2, the second catalogue entry,
    // is reported at /Levels/1, and the third arrow count, 1000000, at
    // TripleShootNumberOfArrows/2.
    const BrokenContent cases[] = {
        {"a catalogue level that does not exist", "config/levels.json", "\"templates/levels/level_2\"",
         "\"templates/levels/level_missing\"",
         "config/levels.json:/Levels/1: names the template \"templates/levels/level_missing\", but no "
         "content "
         "document"},
        {"a wave's enemy that does not exist", "templates/levels/level_1.json",
         "\"templates/enemies/enemy_simple\"", "\"templates/enemies/enemy_gone\"",
         "level_1.json:/components/0/_config/Waves/0/EnemyTemplateRef: names the template "
         "\"templates/enemies/enemy_gone\""},
        {"a wave's enemy that is not a template", "templates/levels/level_1.json",
         "\"templates/enemies/enemy_simple\"", "\"config/game\"", "it is an asset document, not a template"},
        {"a wave too large to play", "templates/levels/level_1.json", "\"SpawnCount\": 2,",
         "\"SpawnCount\": 2000000000,", "expected at most 500 enemies in a wave, got 2000000000"},
        {"a volley too large to fly", "config/game.json", "\"TripleShootNumberOfArrows\": [2, 3, 4]",
         "\"TripleShootNumberOfArrows\": [2, 3, 1000000]",
         "TripleShootNumberOfArrows/2: expected an integer in [0, 50]"},
    };
    for (const BrokenContent& c : cases) {
        SCOPED_TRACE(c.Name);
        Scratch scratch;
        const fs::path content = scratch.Path() / "content";
        fs::copy(std::string(RAMPART_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
        Edit(content / c.File, c.From, c.To);
        // Built by hand because RunRampart drops standard output, and here the findings are read
        // from it.
        std::vector<std::string> args = {"rampart", "validate", "--content", content.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        const int code = App::Run(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.Logged), std::string::npos) << out;
    }
}

// Bytes that are not UTF-8 in a stored key and text, and in the data folder's name (which the
// log repeats), are written replaced in the dump; the run neither aborts nor loses the save.
TEST(HostileRun, StateDumpWritesBytesThatAreNotUtf8Replaced) {
    Scratch scratch;
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, yet a Linux folder name may hold them.
    const fs::path data = scratch.Path() / "data-\xff\xfe";
    // 0xc3 opens a two-byte sequence, but 0x28, an opening bracket, cannot continue it. Only 0xc3
    // is bad, so the bracket must survive in the dump.
    const std::string badText = "name-\xc3\x28-\xff";
    {
        // The block closes this store before the run opens the same folder.
        Engine::SqliteKeyValueStore store(data);
        store.SetString("player_name", badText);
        store.SetString("key-\xfe", "x");
    }
    const fs::path dump = scratch.Path() / "dump.json";
    const int code = RunRampart(
        {"--headless", "--frames", "5", "--data-dir", data.string(), "--dump-state", dump.string()});
    EXPECT_EQ(code, 0);
    // With exceptions off, a parse error gives a discarded value. The parser also rejects invalid
    // UTF-8, so a raw bad byte in the dump would fail here.
    const nlohmann::json parsed = nlohmann::json::parse(ReadText(dump), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << "the dump is valid JSON";
    // The bytes ef bf bd are U+FFFD, the replacement character, once for each bad byte.
    EXPECT_EQ(parsed["store"]["player_name"], "name-\xef\xbf\xbd(-\xef\xbf\xbd");
    EXPECT_EQ(parsed["store"]["key-\xef\xbf\xbd"], "x");
    Engine::SqliteKeyValueStore reopened(data);
    EXPECT_EQ(reopened.GetString("player_name"), badText) << "the stored bytes are untouched";

    // A damaged save in such a folder: the logged message names the path.
    const fs::path damaged = scratch.Path() / "other-\xff";
    fs::create_directories(damaged);
    // Plain text lacks the SQLite file header, so it cannot be opened as a database. The run must
    // still end with code 0.
    WriteText(damaged / "save.db", "not a database at all, just bytes");
    EXPECT_EQ(RunRampart({"--headless", "--frames", "5", "--data-dir", damaged.string(), "--dump-state",
                          dump.string()}),
              0);
    const nlohmann::json second = nlohmann::json::parse(ReadText(dump), nullptr, false);
    ASSERT_FALSE(second.is_discarded());
    bool named = false;
    // One matching entry is enough; the text looked for joins the replaced folder name to the file
    // name, so a message without the path does not count.
    for (const auto& entry : second["log"])
        named = named || entry["message"].get<std::string>().find("other-\xef\xbf\xbd/save.db is damaged") !=
                             std::string::npos;
    EXPECT_TRUE(named) << second["log"].dump();
}

} // namespace HostileRunTest
