#pragma once
// The current level number (counted from 0) for the whole process, and its saved copy under
// "rk_current_level" in the current key-value store (Engine::Prefs).
// Limitations: static state; main thread only. The in-memory number is written back only by Save.
#include <string_view>

namespace Modules::PlayerLevel {

class ProgressionInfo {
public:
    static constexpr std::string_view CURRENT_LEVEL_SAVE_KEY = "rk_current_level";

    // The current level number; changed only by the round end handlers (which then call Save).
    static inline int CurrentLevel = 0;

    // Reads the saved level into CurrentLevel: 0 when missing; a negative or mistyped stored value
    // is logged and read as 0.
    static void Load();
    // Stores CurrentLevel and flushes the store.
    static void Save();
};

} // namespace Modules::PlayerLevel
