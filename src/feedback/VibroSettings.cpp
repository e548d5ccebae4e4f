/*
 * Moves the vibration setting between the store, an instance's copy and the shared static value.
 * Load and SetVibro bring both copies to the same value. Save writes the instance's copy, so a
 * change made through SetVibroEnabled alone is not what it stores.
 */
#include "feedback/VibroSettings.h"

#include <string>

#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::VibroService {

void VibroSettings::Load() {
    const Engine::KeyValueStore& store = Engine::Prefs();
    const auto kind = store.KindOfKey(SaveKey);
    if (kind && *kind != Engine::ValueKind::Int)
        Engine::Log::Warning("stored setting '" + std::string(SaveKey) + "' is a " + Engine::KindName(*kind) +
                             ", expected an int (1 on, 0 off); vibration stays on");
    const int value = store.GetInt(SaveKey, 1);
    _vibroEnbaled = value == 1;
    _sharedEnabled = _vibroEnbaled;
}

void VibroSettings::Save() const {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(SaveKey, _vibroEnbaled ? 1 : 0);
    store.Save();
}

void VibroSettings::SetVibro(bool enabled) {
    _vibroEnbaled = enabled;
    _sharedEnabled = enabled;
    // Save reads _vibroEnbaled, so the new value has to be assigned before this call.
    Save();
}

} // namespace Modules::VibroService
