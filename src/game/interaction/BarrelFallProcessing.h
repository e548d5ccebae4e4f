#pragma once
// Releases the barrels the archer activated this frame, in any game state: the stock drops by one at
// once (stored), the barrel stops blocking the ground, its kill box switches on and its bar hides;
// then it tips over (BarrelInitRotateTime) and starts spinning, slides out over the edge, drops to
// its fall point (BarrelFloatDownTime), plays its landing and rolling effects and rolls 80 one-unit
// steps along its parent's -z, away from the wall (BarrelOneStepMoveTime each). When the roll ends
// the kill box switches off; the barrel stays where it stopped until the level is removed.
// Limitations: without a TweenManager the barrel does not move (the stock still drops).
#include "data/config/GameConfig.h"
#include "game/level/InteractionComponents.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::InteractionObject::Systems {

class BarrelFallProcessing final : public Ecs::IRunSystem {
public:
    static constexpr int RollSteps = 80;
    static constexpr float SpinStepTime = 0.5f; // seconds per further 90 degrees of spin

    void Inject(Ecs::Injector& in) { in(_config)(_activated); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<Components::Barrel, ViewHub::SceneView, Components::PlayerInteractedSignal>>
        _activated;
};

} // namespace Modules::RP::InteractionObject::Systems
