#pragma once
// The background tune: a scene component that loops its audio source's clip while the player's music
// setting is on. The setting is its own switch, apart from the sound effects and the global mute: it
// is kept in the key-value store under "music_enabled" (1 on, anything else off; a missing key means
// on), and the window's N key flips it through ToggleMusic.
// Limitations: main thread only; one player per scene (Instance is the one created last).
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::RP {

class MusicPlayer : public Engine::Component {
public:
    static constexpr std::string_view SaveKey = "music_enabled";

    // The player that ToggleMusic acts on, or nullptr before one exists.
    static MusicPlayer* Instance() { return _instance.Get(); }
    // The stored setting (on when missing; a value of another kind is reported and read as on).
    static bool IsMusicEnabled();
    // Stores the setting and starts or stops the current player's tune to match.
    static void SetMusicEnabled(bool enabled);
    // Flips the setting; returns the new one.
    static bool ToggleMusic();
    // Counts the setting's changes, so that a view of it (the toggle) sees a flip made elsewhere (the
    // window's N key) in its next frame without reading the store every frame.
    static unsigned Changes() { return _changes; }

    // The source that loops the tune (its clip, volume and loop flag are authored).
    Engine::Ref<Engine::AudioSource> _source;

    // Plays the tune when the setting is on and it is not already playing; stops it otherwise.
    void Apply();

protected:
    void Awake() override { _instance = this; }
    void Start() override { Apply(); }

private:
    static inline Engine::Ref<MusicPlayer> _instance;
    static inline unsigned _changes = 0;
};

} // namespace Modules::RP
