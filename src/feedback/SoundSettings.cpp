/*
 * Keeps the sound setting in a static flag that Load fills from the store and Set writes through
 * to it, so SoundOn answers without touching the store.
 */
#include "feedback/SoundSettings.h"

#include <string>

#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP {

void SoundSettings::Load() {
    const Engine::KeyValueStore& store = Engine::Prefs();
    const auto kind = store.KindOfKey(SaveKey);
    // An absent key has no kind and passes on to GetInt, whose default of 1 means on.
    if (kind && *kind != Engine::ValueKind::Int) {
        Engine::Log::Warning("stored setting '" + std::string(SaveKey) + "' is a " + Engine::KindName(*kind) +
                             ", expected an int (1 on, 0 off); sound stays on");
        _on = true;
        return;
    }
    _on = store.GetInt(SaveKey, 1) == 1;
}

void SoundSettings::Set(bool on) {
    _on = on;
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(SaveKey, on ? 1 : 0);
    store.Save();
}

} // namespace Modules::RP
