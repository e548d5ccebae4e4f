#include <algorithm>

#include "data/progress/PlayerDataSerializer.h"
#include "game/player/Components.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::Player::Components {

void Player::SetHP(float hp) {
    if (hp == Data::PlayerDataSerializer::NON_HP) return;
    Engine::Slider* bar = HPBar.Get();
    // No lower bound: negative health is kept, and death is judged by the caller.
    const float value = bar ? std::min(hp, bar->GetMaxValue()) : hp;
    CurrentHP = value;
    if (!bar) return;
    if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) {
        // A newer value replaces a bar tween still running, so two tweens never pull at the bar.
        tweens->Kill(*bar);
        const Engine::Ref<Engine::Slider> handle = HPBar;
        tweens
            ->To([handle] { return handle ? handle->GetValue() : 0.0f; },
                 [handle](float shown) {
                     if (Engine::Slider* slider = handle.Get()) slider->SetValue(shown);
                 },
                 value, 0.2f)
            .SetTarget(*bar);
    } else {
        bar->SetValue(value);
    }
    bar->GetSceneObject().SetActive(value < bar->GetMaxValue());
}

} // namespace Modules::RP::Player::Components
