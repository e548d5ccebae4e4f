#include "utils/TimedDestructorSystem.h"

namespace Modules::Utils {

void TimedDestructorSystem::Run(Ecs::Systems&) {
    Ecs::Pool<DestroyTag>& tags = _tagged.GetPool<DestroyTag>();
    for (int entity : _tagged) {
        DestroyTag& tag = tags.Get(entity);
        tag.DestroyTime -= _timeService->DeltaTime;
        // The filter is being iterated, so the destroyed entity leaves it once the loop ends.
        if (tag.DestroyTime <= 0.0f) _world->DelEntity(entity);
    }
}

} // namespace Modules::Utils
