/*
 * Ends an archer's life while its DestroySignal is present: animation, saved health, then removal
 * of Player.
 */
#include "game/player/PlayerDestroyer.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/player/PlayerAnimations.h"
#include "platform/services/Log.h"

namespace Modules::RP::Player::Systems {

void PlayerDestroyer::Run(Ecs::Systems&) {
    for (int entity : _dead) {
        auto& player = _dead.Get<Components::Player>(entity);
        if (SceneComponents::PlayerAnimations* animations = player.Animations.Get()) animations->OnDeath();
        if (const Engine::Slider* bar = player.HPBar.Get())
            Data::PlayerDataSerializer::SaveHP(bar->GetMaxValue());
        else
            Engine::Log::Warning("PlayerDestroyer: the archer has no health bar; its health was not saved");
        // This comes last because `player` refers to the component deleted here; without it the
        // move, shoot and hit filters no longer match the archer.
        _world->Del<Components::Player>(entity);
    }
}

} // namespace Modules::RP::Player::Systems
