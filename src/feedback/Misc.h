#pragma once
// Small shared feedback helpers: a haptic pulse that respects the player's vibration setting, and the
// one-shot particle effect that must outlive the object it sits on.
// Limitations: DetachAndPlay works with any effect component that has Play() (the particle systems).
#include <concepts>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/services/Haptics.h"

namespace Modules::RP {

// An effect component that can be started.
template <class T>
concept PlayableEffect = std::derived_from<T, Engine::Component> && requires(T& effect) {
    effect.Play();
};

class Misc {
public:
    Misc() = delete;

    // Plays a haptic pulse of `strength` when vibration is enabled; otherwise nothing.
    static void PlayVibro(Engine::Haptics::HapticStrength strength);

    // Unparents the effect's object, keeping its world placement, and plays the effect; a missing
    // effect does nothing. The effect then stays where it was whatever its former parent does.
    template <PlayableEffect Effect> static void DetachAndPlay(Effect* effect) {
        if (!effect) return;
        Detach(*effect);
        effect->Play();
    }
    template <PlayableEffect Effect> static void DetachAndPlay(const Engine::Ref<Effect>& effect) {
        DetachAndPlay(effect.Get());
    }

private:
    static void Detach(Engine::Component& effect);
};

} // namespace Modules::RP
