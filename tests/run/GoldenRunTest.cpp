// The golden run: level 1 played by its script for 3600 frames, seeded, from a fresh save. Its
// state dump must be the same bit for bit on every run and hash to the committed value.
//
// When a change of behaviour is intended (the game plays differently), refresh the value:
//     RAMPART_UPDATE_GOLDEN=1 build/default/tests/test_run --gtest_filter='GoldenRun.*'
// and commit tests/run/data/golden-run.txt with the change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/StoreTestSupport.h"
#include "run/RunSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path Expected = fs::path(RAMPART_SOURCE_DIR) / "tests/run/data/golden-run.txt";

// The dump of one golden run, with the scratch folder's name (random) written as <data>.
std::string GoldenDump(const fs::path& scratch) {
    const fs::path data = scratch / "data";
    const fs::path dump = scratch / "dump.json";
    const int code = RunTest::RunToEnd(
        {"--headless", "--seed", "1", "--frames", "3600", "--data-dir", data.string(), "--script",
         std::string(RAMPART_SOURCE_DIR) + "/scripts/play/level1.json", "--dump-state", dump.string()});
    EXPECT_EQ(code, 0);
    std::string text = StoreTest::ReadBytes(dump);
    for (std::size_t at; (at = text.find(data.string())) != std::string::npos;)
        text.replace(at, data.string().size(), "<data>");
    return text;
}

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(GoldenRun, ScriptedLevelOneDumpsTheCommittedState) {
    StoreTest::TempDirectory first, second;
    const std::string dump = GoldenDump(first.Path());
    ASSERT_NE(dump.find("\"frame\": 3600"), std::string::npos) << dump.substr(0, 400);
    EXPECT_EQ(GoldenDump(second.Path()), dump) << "the same seed and script must give the same run";

    const std::string hash = Hex(RunTest::Fingerprint(dump));
    const char* update = std::getenv("RAMPART_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(Expected) << hash << '\n';
        std::printf("wrote %s: %s\n", Expected.c_str(), hash.c_str());
        return;
    }
    std::string expected = StoreTest::ReadBytes(Expected);
    expected = expected.substr(0, expected.find_first_of(" \n"));
    const fs::path kept = fs::temp_directory_path() / "rampart-golden-run.json";
    std::ofstream(kept) << dump;
    EXPECT_EQ(hash, expected)
        << "The golden run's state dump changed (now kept at " << kept.string()
        << "). If the change of behaviour is intended, refresh the value with\n"
           "    RAMPART_UPDATE_GOLDEN=1 build/default/tests/test_run --gtest_filter='GoldenRun.*'\n"
           "and commit tests/run/data/golden-run.txt.";
}

} // namespace
