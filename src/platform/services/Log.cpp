#include "platform/services/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace Engine::Log {
namespace {

struct State {
    State() {
        terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("rampart", terminal);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> terminal;
    std::mutex captureMutex;
    bool capturing = false;
    std::vector<Entry> captured;
};

State& Get() {
    static State state;
    return state;
}

void Record(Level level, std::string_view message) {
    State& s = Get();
    std::lock_guard lock(s.captureMutex);
    if (s.capturing) s.captured.push_back({level, std::string(message)});
}

} // namespace

void Warning(std::string_view message) {
    Record(Level::Warning, message);
    Get().logger->warn("{}", message);
}

void Error(std::string_view message) {
    Record(Level::Error, message);
    Get().logger->error("{}", message);
}

void Info(std::string_view message) { Get().logger->info("{}", message); }

bool AddFileSink(const std::string& path) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        Get().logger->sinks().push_back(sink);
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
