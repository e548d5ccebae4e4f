#pragma once
// Applies enemy blows to the archer: each archer carrying EnemyHittedSignal loses the signal's Damage
// and gets DestroySignal once its health is at or below 0. The hit sound and a rigid haptic pulse
// play once per frame with hits, however many archers were hit.
#include "game/enemy/Components.h"
#include "game/player/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::RP::Player::Systems {

class PlayerHittedProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_hitted); }
    // Applies this frame's hits.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::Player, Enemy::Components::EnemyHittedSignal>> _hitted;
};

} // namespace Modules::RP::Player::Systems
