#include "platform/services/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine::Log {
namespace {

constexpr const char* kPattern = "[%H:%M:%S.%e] [%^%l%$] %v";

// The logger writes to the terminal and to one fan-out sink that holds the log files, so files can be
// added and file-only lines written without touching the logger's own sink list (which other threads
// read while they log).
struct State {
    State() {
        terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        files = std::make_shared<spdlog::sinks::dist_sink_mt>();
        logger = std::make_shared<spdlog::logger>("rampart", spdlog::sinks_init_list{terminal, files});
        logger->set_pattern(kPattern);
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> terminal;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> files;
    std::mutex captureMutex;
    bool capturing = false;
    std::vector<Entry> captured;
    bool verbose = false;
};

State& Get() {
    static State state;
    return state;
}

// Rich-text tags some messages carry for editors that colour them (`<color=red>`, `</b>`): the terminal
// and the file get the plain text. Only the known tag names are taken out; other angle brackets stay.
std::string Plain(std::string_view message) {
    static constexpr std::string_view kTags[] = {"color", "b", "i", "u", "size", "material"};
    std::string out;
    out.reserve(message.size());
    std::size_t i = 0;
    while (i < message.size()) {
        if (message[i] == '<') {
            const std::size_t close = message.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view inside = message.substr(i + 1, close - i - 1);
                if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
                const std::string_view name = inside.substr(0, inside.find('='));
                bool known = false;
                for (const std::string_view tag : kTags) known = known || name == tag;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(message[i++]);
    }
    return out;
}

void Record(Level level, std::string_view message) {
    State& s = Get();
    std::lock_guard lock(s.captureMutex);
    if (s.capturing) s.captured.push_back({level, std::string(message)});
}

// Writes one info line to a sink directly, past the logger (and so past the terminal).
void WriteInfoTo(spdlog::sinks::sink& sink, const std::string& text) {
    const spdlog::details::log_msg msg(spdlog::source_loc{}, "rampart", spdlog::level::info, text);
    sink.log(msg);
    sink.flush(); // few, and worth having on disk at once
}

} // namespace

void Warning(std::string_view message) {
    Record(Level::Warning, message);
    Get().logger->warn("{}", Plain(message));
}

void Error(std::string_view message) {
    Record(Level::Error, message);
    Get().logger->error("{}", Plain(message));
}

void Info(std::string_view message) { Get().logger->info("{}", Plain(message)); }

void Detail(std::string_view message) {
    State& s = Get();
    if (s.verbose) {
        s.logger->info("{}", Plain(message));
        return;
    }
    if (s.logger->should_log(spdlog::level::info)) WriteInfoTo(*s.files, Plain(message));
}

void SetVerbose(bool verbose) { Get().verbose = verbose; }

bool IsVerbose() { return Get().verbose; }

bool AddFileSink(const std::string& path, std::string_view header) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern(kPattern);
        // The file's own first line of this run, not the terminal's; written before the file joins the
        // others so it stays first.
        if (!header.empty()) WriteInfoTo(*sink, Plain(header));
        Get().files->add_sink(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Warning(std::string("cannot open log file ") + path + ": " + e.what());
        return false;
    }
}

void SetTerminalEnabled(bool enabled) {
    Get().terminal->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

void BeginCapture() {
    State& s = Get();
    std::lock_guard lock(s.captureMutex);
    s.capturing = true;
    s.captured.clear();
}

const std::vector<Entry>& Captured() { return Get().captured; }

void EndCapture() {
    State& s = Get();
    std::lock_guard lock(s.captureMutex);
    s.capturing = false;
    s.captured.clear();
}

int CountCaptured(std::string_view text) {
    int n = 0;
    for (const Entry& e : Get().captured)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace Engine::Log
