#pragma once
// What an audio source asks of the sound output: play a clip on the source's own channel, layer
// one-shots over it, stop, tell whether the channel still plays, and follow the frame time. Sources are
// named by their object ids, so a backend never holds a pointer to a component. The silent backend
// (headless runs, tests) only keeps the books; the window backend mixes real channels.
// Limitations: main thread only; settings are read when a playback starts.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Object.h"

namespace Engine {

// How one playback should sound, taken when it starts.
struct PlaySettings {
    std::shared_ptr<const AudioClip> Clip;
    // Loudness in [0, 1].
    float Volume = 1.0f;
    // Playback rate (2: twice as fast, so half as long); values at or below 0 count as MinPitch.
    float Pitch = 1.0f;
    // Starts over at the end instead of stopping (the source's main playback only).
    bool Loop = false;
    // Plays without being heard (it still runs and ends as usual).
    bool Mute = false;
};

class IAudioBackend {
public:
    // The slowest playback rate; lower pitches count as this one.
    static constexpr float MinPitch = 0.01f;

    virtual ~IAudioBackend() = default;

    // Starts `settings.Clip` as the main playback of `source`, replacing the one it had.
    virtual void Play(ObjectId source, const PlaySettings& settings) = 0;
    // Plays `settings.Clip` once over whatever `source` plays, without interrupting it.
    virtual void PlayOneShot(ObjectId source, const PlaySettings& settings) = 0;
    // Stops the main playback and the one-shots of `source`.
    virtual void Stop(ObjectId source) = 0;
    // True while the main playback of `source` runs (one-shots do not count).
    virtual bool IsPlaying(ObjectId source) const = 0;
    // Seconds of the clip played so far by the main playback of `source` (0 when it plays nothing).
    virtual float GetTime(ObjectId source) const = 0;
    // Forgets `source` (its component is gone); what it played stops.
    virtual void Release(ObjectId source) = 0;
    // Silences (or un-silences) everything at once; playbacks go on running either way.
    virtual void SetMuted(bool muted) = 0;
    // Moves every playback on by `seconds` of frame time; those that reach their end stop.
    virtual void Advance(double seconds) = 0;
    // Holds (or lets go on) every playback with the game's pause; a backend without a device has
    // nothing to hold, since playbacks only move on in Advance.
    virtual void SetPaused(bool) {}
};

} // namespace Engine
