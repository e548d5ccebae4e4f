/*
 * Logs messages with markup through a file sink and reads the file back to see what was written.
 * The terminal is switched off meanwhile, and a capture checks that the raw text is still seen in
 * memory while the file gets the stripped form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What one run writes to its log file: the header first, then the messages as plain text.
TEST(LogFile, StartsWithTheHeaderAndHoldsPlainText) {
    const fs::path file = fs::temp_directory_path() / ("rampart-log-" + std::to_string(::getpid()) + ".log");
    // The name holds only the process id, so a file left by an earlier process with the same id
    // could otherwise mix into the text read below.
    fs::remove(file);
    Engine::Log::SetTerminalEnabled(false);
    ASSERT_TRUE(Engine::Log::AddFileSink(file.string(), "rampart 9.9 started now; content: /c"));
    struct Case {
        const char* Logged;
        const char* Written;
    };
    const Case cases[] = {
        {"<color=darkblue>Groundwork:</color> App container not initialized", "Groundwork: App container not initialized"},
        {"<color=red>FailedAdress: levels/x</color>", "FailedAdress: levels/x"},
        {"<b>bold</b> and <i>slanted</i> <size=20>big</size>", "bold and slanted big"},
        {"a < b and c > d stay", "a < b and c > d stay"},
        {"<unknown> tags stay", "<unknown> tags stay"},
        {"an open <color=red never closed", "an open <color=red never closed"},
    };
    {
        Engine::Log::ScopedCapture capture;
        for (const Case& c : cases) Engine::Log::Warning(c.Logged);
        EXPECT_EQ(capture.Count("<color=darkblue>Groundwork:</color>"), 1) << "captured as logged";
    }
    Engine::Log::Detail("a harmless detail");
    Engine::Log::SetTerminalEnabled(true);

    const std::string text = ReadAll(file);
    const auto firstLineEnd = text.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos);
    EXPECT_NE(text.substr(0, firstLineEnd).find("rampart 9.9 started now; content: /c"), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Logged);
        EXPECT_NE(text.find(c.Written), std::string::npos);
    }
    // The first "<color" in the file must be the one in the unclosed tag. A known tag that
    // survived from the first two cases would be found earlier and make the positions differ.
    EXPECT_EQ(text.find("<color"), text.find("<color=red never closed"));
    EXPECT_NE(text.find("a harmless detail"), std::string::npos) << "details reach the file";
    fs::remove(file);
}

} // namespace
