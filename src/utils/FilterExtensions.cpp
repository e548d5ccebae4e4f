/*
 * Picks by walking the filter, so the cost grows with the index drawn.
 */
#include "utils/FilterExtensions.h"

#include "platform/scene/Random.h"

namespace Modules::Utils {

int GetRandomEntity(Ecs::EntityFilter& filter) {
    const int count = filter.Count();
    if (count == 0) return NoEntity;
    const int index = Engine::Random::Range(0, count);
    int position = 0;
    int last = NoEntity;
    for (int entity : filter) {
        if (position == index) return entity;
        last = entity;
        ++position;
    }
    // With a count of 5 but 3 live members, index 4 ends here and gives the third.
    return last;
}

} // namespace Modules::Utils
