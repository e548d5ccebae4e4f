#pragma once
// A scene component that plays sounds: one main playback (Play / Stop / IsPlaying, optionally looping)
// and any number of one-shots layered over it, all through the current audio backend (AudioOutput.h).
// A source plays only while it is enabled and its object is active: disabling it stops what it plays,
// and destroying it releases its channel.
// Limitations: Volume, Pitch, Loop and Mute are read when a playback starts; main thread only.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/scene/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    // The clip Play starts.
    std::shared_ptr<AudioClip> Clip;
    // Loudness in [0, 1] (values outside are clamped when a playback starts).
    float Volume = 1.0f;
    // Playback rate: 2 plays twice as fast (and half as long).
    float Pitch = 1.0f;
    // The main playback starts over at its end.
    bool Loop = false;
    // Plays without being heard.
    bool Mute = false;

    // Starts Clip from its beginning, replacing the main playback. Without a clip, or on a disabled or
    // inactive source, it logs a warning and plays nothing.
    void Play();
    // Stops the main playback and the one-shots.
    void Stop();
    // True while the main playback runs.
    bool IsPlaying() const;
    // Seconds of Clip played so far by the main playback.
    float GetTime() const;
    // Plays `clip` once at Volume × volumeScale without interrupting the main playback (same rules as Play).
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The settings of a playback of `clip` at `volume`, or false (after a warning) when it cannot start.
    bool Prepare(const std::shared_ptr<AudioClip>& clip, float volume, const char* what,
                 PlaySettings& out) const;
};

} // namespace Engine
