#pragma once
// In the frame a level has been spawned, completes (end values, completion callbacks) and kills every
// tween and delayed call that exists at that moment, so nothing of the previous level animates on.
// Tweens started later in that frame are untouched.
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules {

class TweenCleanup final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_spawned); }
    // Completes and kills all tweens of the current manager when a level was spawned.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
};

} // namespace Modules
