/*
 * Checks the target chosen by PlayerMoveProcessing, describes the shot in a ShotSignal and puts
 * Reload on the archer. Reload is excluded from _ready, so it also blocks the next shot.
 */
#include "game/player/PlayerTryToShoot.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "game/player/PlayerAnimations.h"
#include "game/shooting/Components.h"

namespace Modules::RP::Player::Systems {

void PlayerTryToShoot::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0) return;
    for (int entity : _ready) {
        auto& player = _ready.Get<Components::Player>(entity);
        int target = 0;
        // Unpacking fails for a null or dead target. The Enemy test also rejects an entity that
        // lives on without that component.
        if (!player.LookAtEntity.Unpack(*_world, target) ||
            !_enemies.GetPool<Enemy::Components::Enemy>().Has(target))
            continue;
        const Engine::Transform* targetTransform = player.LookAtTransform.Get();
        if (!targetTransform) continue; // the enemy's object is gone: nothing to aim at
        const Engine::Transform* shootPoint = player.ShootPoint.Get();
        // Without a shoot point the arrow leaves from the archer's own position.
        if (!shootPoint) shootPoint = _ready.Get<ViewHub::SceneView>(entity).Transform.Get();

        auto& shot = _world->Add<Shooting::Components::ShotSignal>(_world->NewEntity());
        shot.ShootPoint = shootPoint ? shootPoint->GetPosition() : glm::vec3(0.0f);
        shot.Target = player.LookAtTransform;
        // The signal carries both a reference to the target and its position at the moment of
        // firing.
        shot.TargetPosition = targetTransform->GetPosition();
        shot.TargetEntity = player.LookAtEntity;

        float reload = _config->ReloadTime;
        if (_upgrades->DecreasedReloadLevel >= 1)
            reload *= Data::PlayerUpgradesExtension::GetUpgrade(_config->ReloadTimeMultiplier,
                                                                _upgrades->DecreasedReloadLevel);
        // A ReloadTime of 1.0 with a multiplier of 0.8 gives 0.8 seconds.
        _world->Add<Components::Reload>(entity).RemainingTime = reload;
        if (SceneComponents::PlayerAnimations* animations = player.Animations.Get()) animations->OnShoot();
    }
}

} // namespace Modules::RP::Player::Systems
