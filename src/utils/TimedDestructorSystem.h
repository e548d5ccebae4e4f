#pragma once
// Destroys entities whose DestroyTag has run out. Runs in every game state; an entity whose tag is
// already at or below zero goes in the first run that sees it (so a tag added earlier in the same
// group run takes effect at the end of that run).
#include "core/ecs/TimeService.h"
#include "platform/ecs/Systems.h"
#include "utils/Components.h"

namespace Modules::Utils {

class TimedDestructorSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_timeService)(_tagged); }
    // Counts every DestroyTag down by the frame's delta time and destroys the expired entities.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    TimeService* _timeService = nullptr;
    Ecs::FilterInject<Ecs::Inc<DestroyTag>> _tagged;
};

} // namespace Modules::Utils
