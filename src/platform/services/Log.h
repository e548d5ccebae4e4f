#pragma once
// The engine log: warnings and errors only (info is for the app's own start-up lines).
// Backed by spdlog; a capture sink lets tests read what was logged.
// Limitations: one global logger; not meant for per-frame chatter.
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Log {

enum class Level { Info, Warning, Error };

struct Entry {
    Level level;
    std::string message;
};

// Writes a warning to every sink.
void Warning(std::string_view message);
// Writes an error to every sink.
void Error(std::string_view message);
// Writes an informational line (terminal and file only; never part of game behaviour).
void Info(std::string_view message);

// Writes a harmless detail (a refused swap interval, a sound library's chatter): to the log files, and
// to the terminal only when verbose.
void Detail(std::string_view message);
// Lets details reach the terminal too (--verbose).
void SetVerbose(bool verbose);
bool IsVerbose();

// Adds a log file next to the terminal output, writing `header` to it first (not to the terminal);
// returns false (and logs why) when it cannot be opened. Messages reach the terminal and the files
// without rich-text tags (`<color=red>`, `</color>`, `<b>`); captured entries keep them as logged.
bool AddFileSink(const std::string& path, std::string_view header = {});
// Silences the terminal sink (tests, benchmarks).
void SetTerminalEnabled(bool enabled);

// Starts recording entries in memory (clears what was recorded before).
void BeginCapture();
// Entries recorded since BeginCapture (warnings and errors only).
const std::vector<Entry>& Captured();
// Stops recording and forgets the entries.
void EndCapture();
// Number of captured entries whose message contains the text.
int CountCaptured(std::string_view text);

// Scope guard for tests: captures for its lifetime.
class ScopedCapture {
public:
    ScopedCapture() { BeginCapture(); }
    ~ScopedCapture() { EndCapture(); }
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;
    const std::vector<Entry>& Entries() const { return Captured(); }
    int Count(std::string_view text) const { return CountCaptured(text); }
};

} // namespace Engine::Log
