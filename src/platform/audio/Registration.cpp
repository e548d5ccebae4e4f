#include "platform/audio/Registration.h"

#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace Engine {

void RegisterAudioTypes(ComponentRegistry& registry) {
    constexpr float FloatMax = std::numeric_limits<float>::max();
    registry.Asset<AudioClip>("AudioClip")
        .String("Name", &AudioClip::Name)
        .Float("Length", &AudioClip::Length, 0.0f, 0.0f, FloatMax)
        .Float("Tone", &AudioClip::Tone, 440.0f, 0.0f, 20000.0f)
        .Float("Sweep", &AudioClip::Sweep, 0.0f, -FloatMax, FloatMax)
        .Float("Noise", &AudioClip::Noise, 0.0f, 0.0f, 1.0f)
        .Float("Attack", &AudioClip::Attack, 0.005f, 0.0f, FloatMax)
        .Float("Decay", &AudioClip::Decay, 0.0f, 0.0f, FloatMax);
    registry.Component<AudioSource>("AudioSource")
        .AssetRef("Clip", &AudioSource::Clip)
        .Float("Volume", &AudioSource::Volume, 1.0f, 0.0f, 1.0f)
        .Float("Pitch", &AudioSource::Pitch, 1.0f, 0.0f, FloatMax)
        .Bool("Loop", &AudioSource::Loop, false)
        .Bool("Mute", &AudioSource::Mute, false);
}

} // namespace Engine
