#include "data/progress/ProgressionInfo.h"

#include <string>

#include "data/progress/StoredValues.h"
#include "platform/store/GlobalStore.h"

namespace Modules::PlayerLevel {

void ProgressionInfo::Load() {
    // A negative level is reported (once) and read as level 0.
    CurrentLevel = RP::Data::ReadStoredInt(CURRENT_LEVEL_SAVE_KEY, 0, 0);
}

void ProgressionInfo::Save() {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
    store.Save();
}

} // namespace Modules::PlayerLevel
