#pragma once
// Applies the frame's hits to enemies: hits from other sources (HittedSignal on the enemy) first,
// then every arrow hit (BulletHittedEnemySignal), which also puts HittedSignal on the enemy for the
// systems after this one. A hit without a custom damage deals the archer's current arrow damage.
// Each hit lowers the health, raises the hit event, animates the bar (0.2 s) and shows it; health
// at or below 0 raises DestroySignal (once). One sound and one haptic pulse per frame with hits.
// Limitations: the bar animation needs a TweenManager (TweenManager::Current); without one the bar
// is set at once.
#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Enemy::Systems {

class EnemyHittedProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_hitted)(_bulletHits); }
    // Applies the hits (see the banner).
    void Run(Ecs::Systems& systems) override;
    // Deals `damage` (the archer's damage when not above 0) to `enemy` on `entity`.
    void HitEnemy(Components::Enemy& enemy, int entity, float damage);

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Components::Enemy, Shooting::Components::HittedSignal>> _hitted;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::BulletHittedEnemySignal>> _bulletHits;
    bool _isHittedEnemy = false;
    bool _isKilledEnemy = false; // some enemy's health reached 0 this frame
};

} // namespace Modules::RP::Enemy::Systems
