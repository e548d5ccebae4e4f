#pragma once
// The player's vibration setting, kept in the key-value store under "vibro_enabled" (1 on, anything
// else off; a missing key means on). The static VibroEnabled is the one value every reader uses; an
// instance loads it when created and writes it back on SetVibro / Save. The application container
// holds one instance (VibroSettingsInstaller).
// Limitations: main thread only; a stored value of another kind than int is reported and read as on.
#include <string_view>

namespace Modules::VibroService {

class VibroSettings {
public:
    static constexpr std::string_view SaveKey = "vibro_enabled";

    // Loads the stored setting.
    VibroSettings() { Load(); }

    // The setting everyone reads.
    static bool VibroEnabled() { return _sharedEnabled; }
    // Changes the shared value only (nothing is stored).
    static void SetVibroEnabled(bool enabled) { _sharedEnabled = enabled; }

    // Reads the stored setting into this instance and the shared value.
    void Load();
    // Stores this instance's value (1 or 0) and flushes the store.
    void Save() const;
    // Sets this instance's and the shared value, then saves.
    void SetVibro(bool enabled);
    // This instance's copy of the setting.
    bool IsEnabled() const { return _vibroEnbaled; }

private:
    bool _vibroEnbaled = true;
    static inline bool _sharedEnabled = true;
};

} // namespace Modules::VibroService
