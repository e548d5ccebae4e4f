#pragma once
// Crushes what a knocked-over ladder lands on: once its fall timer has run out (in any game state), a
// sphere of radius 2 is swept along the fallen ladder from its foot to its top against the "Enemy"
// physics layer; every enemy hit that is not climbing dies normally (DestroySignal, with its coins).
// The LadderFallen record is then removed; its bare entity stays with the level.
// Limitations: at most 50 hits per ladder (colliders, nearest first); further enemies survive.
#include <array>

#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "platform/physics/RaycastHit.h"
#include "utils/Components.h"

namespace Modules::RP::InteractionObject::Systems {

class LadderKillOnFallProcessing final : public Ecs::IRunSystem {
public:
    static constexpr float CrushRadius = 2.0f;
    static constexpr int MaxCrushHits = 50;

    void Inject(Ecs::Injector& in) { in(_world)(_landed); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::LadderFallen>, Ecs::Exc<Utils::WaitTimer>> _landed;
    std::array<Engine::RaycastHit, MaxCrushHits> _hits{};
};

} // namespace Modules::RP::InteractionObject::Systems
