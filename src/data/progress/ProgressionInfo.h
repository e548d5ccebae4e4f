#pragma once
// The current level number (counted from 0) for the whole process, and its saved copy under
// "rk_current_level" in the current key-value store (Engine::Prefs).
// Limitations: static state; main thread only. The in-memory number is written back only by Save.
#include <climits>
#include <string_view>

namespace Modules::PlayerLevel {

class ProgressionInfo {
public:
    static constexpr std::string_view CURRENT_LEVEL_SAVE_KEY = "rk_current_level";

    // The current level number; changed only by the round end handlers (which then call Save).
    static inline int CurrentLevel = 0;

    // Reads the saved level into CurrentLevel: 0 when missing; a negative or mistyped stored value
    // is logged (once) and read as 0.
    static void Load();
    // Stores CurrentLevel and flushes the store.
    static void Save();

    // The level after `level`; the last representable level stays where it is instead of wrapping
    // to a negative one (a damaged or forged save can hold it).
    static constexpr int Next(int level) { return level < INT_MAX ? level + 1 : INT_MAX; }
};

} // namespace Modules::PlayerLevel
