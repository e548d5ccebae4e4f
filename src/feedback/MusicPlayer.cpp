/*
 * Keeps the music switch in the key-value store and brings the current player's audio source into
 * line with it. The setting is read back from the store rather than cached in the player.
 */
#include "feedback/MusicPlayer.h"

#include <string>

#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP {

bool MusicPlayer::IsMusicEnabled() {
    const Engine::KeyValueStore& store = Engine::Prefs();
    const auto kind = store.KindOfKey(SaveKey);
    if (kind && *kind != Engine::ValueKind::Int) {
        Engine::Log::Warning("stored setting '" + std::string(SaveKey) + "' is a " + Engine::KindName(*kind) +
                             ", expected an int (1 on, 0 off); the music stays on");
        return true;
    }
    return store.GetInt(SaveKey, 1) == 1;
}

void MusicPlayer::SetMusicEnabled(bool enabled) {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(SaveKey, enabled ? 1 : 0);
    store.Save();
    // Counts every store, even one that repeats the old value.
    ++_changes;
    // Apply reads the setting from the store, so it must run after the write.
    if (MusicPlayer* player = Instance()) player->Apply();
}

bool MusicPlayer::ToggleMusic() {
    const bool enabled = !IsMusicEnabled();
    SetMusicEnabled(enabled);
    return enabled;
}

void MusicPlayer::Apply() {
    Engine::AudioSource* source = _source.Get();
    if (!source) return;
    // The IsPlaying test keeps a repeated Apply from starting a playing tune again.
    if (!IsMusicEnabled())
        source->Stop();
    else if (!source->IsPlaying())
        source->Play();
}

} // namespace Modules::RP
