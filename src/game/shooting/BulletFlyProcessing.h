#pragma once
// Moves every flying arrow (not pooled) along its flight: across from its start to the aim point in
// proportion to the elapsed share of its flight time, and up or down by GameConfig::FlyCurve. While
// the target entity lives the arrow homes on it (aiming 0.5 above its transform); once it is
// destroyed the arrow flies to the last known position. The arrow keeps pointing from its start
// towards the target. After the flight time it rests at the aim point.
// Limitations: a living target whose transform is gone is treated like a destroyed one.
#include <glm/vec3.hpp>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/shooting/Components.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::Shooting::Systems {

class BulletFlyProcessing final : public Ecs::IRunSystem {
public:
    // Height above a living target's transform that arrows aim at.
    static constexpr float TargetLift = 0.5f;

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_time)(_bullets); }
    // Places every flying arrow for the current time.
    void Run(Ecs::Systems& systems) override;

    // The arrow's position at `completionPercentage` (0..1) of its flight; refreshes the bullet's
    // TargetPosition from a living target.
    glm::vec3 GetPosition(float completionPercentage, Components::Bullet& bullet);

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<Components::Bullet, ViewHub::SceneView>, Ecs::Exc<Components::InPoolTag>>
        _bullets;
};

} // namespace Modules::RP::Shooting::Systems
