/*
 * Turns component calls into backend calls keyed by the source's object id. No playback state is
 * held here, so the queries ask the backend, and both ways of starting a sound pass through one
 * check that also fills in the settings.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/services/Log.h"

namespace Engine {

bool AudioSource::Prepare(const std::shared_ptr<AudioClip>& clip, float volume, const char* what,
                          PlaySettings& out) const {
    // The message is built only on failure: a playback that starts allocates nothing.
    const auto where = [&] { return "AudioSource on '" + GetSceneObject().GetName() + "': " + what; };
    if (!IsActiveAndEnabled()) {
        Log::Warning(where() + " on a disabled or inactive source; nothing plays");
        return false;
    }
    if (!clip) {
        Log::Warning(where() + " without a clip; nothing plays");
        return false;
    }
    out.Clip = clip;
    // Clamping the finished product lets a scale above 1 lift a quiet source: Volume 0.5 with
    // volumeScale 1.5 gives 0.75, while a scale of 3 gives 1.
    out.Volume = std::clamp(volume, 0.0f, 1.0f);
    out.Pitch = Pitch;
    out.Loop = Loop;
    out.Mute = Mute;
    return true;
}

void AudioSource::Play() {
    PlaySettings settings;
    if (!Prepare(Clip, Volume, "Play", settings)) return;
    Audio::GetBackend().Play(GetObjectId(), settings);
}

void AudioSource::Stop() {
    Audio::GetBackend().Stop(GetObjectId());
}

bool AudioSource::IsPlaying() const {
    return Audio::GetBackend().IsPlaying(GetObjectId());
}

float AudioSource::GetTime() const {
    return Audio::GetBackend().GetTime(GetObjectId());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    PlaySettings settings;
    if (!Prepare(clip, Volume * volumeScale, "PlayOneShot", settings)) return;
    // Prepare copied the source's own Loop, which must not carry over to a one-shot.
    settings.Loop = false;
    Audio::GetBackend().PlayOneShot(GetObjectId(), settings);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Audio::GetBackend().Release(GetObjectId());
}

} // namespace Engine
