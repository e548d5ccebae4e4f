#include "data/progress/ProgressionInfo.h"

#include <string>

#include "data/progress/StoredValues.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::PlayerLevel {

void ProgressionInfo::Load() {
    const int stored = RP::Data::ReadStoredInt(CURRENT_LEVEL_SAVE_KEY, 0);
    if (stored < 0) {
        Engine::Log::Error("Stored value " + std::string(CURRENT_LEVEL_SAVE_KEY) + " is a negative level (" +
                           std::to_string(stored) + "); using level 0");
        CurrentLevel = 0;
        return;
    }
    CurrentLevel = stored;
}

void ProgressionInfo::Save() {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
    store.Save();
}

} // namespace Modules::PlayerLevel
