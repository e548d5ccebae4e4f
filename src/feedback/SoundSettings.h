#pragma once
// The player's sound setting, kept in the key-value store under "sound_enabled" (1 on, anything else
// off; a missing key means on). SoundController plays only while it is on, on top of its own authored
// SoundEnabled; it loads the setting when it wakes, and the sound toggle changes it.
// Limitations: main thread only; a stored value of another kind than int is reported and read as on.
#include <string_view>

namespace Modules::RP {

class SoundSettings {
public:
    static constexpr std::string_view SaveKey = "sound_enabled";

    static bool SoundOn() { return _on; }
    // Reads the stored setting.
    static void Load();
    // Sets the setting, stores it and flushes the store.
    static void Set(bool on);

private:
    static inline bool _on = true;
};

} // namespace Modules::RP
