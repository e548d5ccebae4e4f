/*
 * Builds the Player component from authored references and the configured health, so that later
 * systems find a complete archer.
 */
#include "game/player/PlayerTemplate.h"

#include "game/player/Components.h"
#include "platform/services/Log.h"

namespace Modules::RP::Player {

void PlayerTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    float hp = 0.0f;
    if (_config)
        hp = _config->PlayerHP;
    else
        Engine::Log::Error("PlayerTemplate on '" + GetSceneObject().GetName() + "': _config is not set");
    if (Engine::Slider* bar = _hpBar.Get()) {
        bar->SetMaxValue(hp);
        bar->SetValue(hp);
        // A full bar stays hidden, the same rule SetHP applies at each later change.
        bar->GetSceneObject().SetActive(false);
    }
    auto& player = world.Add<Components::Player>(entity);
    player.CurrentHP = hp;
    player.HPBar = _hpBar;
    player.ShootPoint = _shootPoint;
    player.Animations = _animations;
    // A null target keeps PlayerTryToShoot from firing until PlayerMoveProcessing picks an enemy.
    player.LookAtEntity = {};
    player.LookAtTransform = nullptr;
}

} // namespace Modules::RP::Player
