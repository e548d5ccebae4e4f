#pragma once
// A random member of a filter, drawn from the engine's seeded random source (so headless runs repeat).
// Limitations: members destroyed during a running iteration of the filter still count towards the
// drawn index but are skipped by the walk, so at such a moment the last live member is a little more
// likely than the others.
#include "platform/ecs/Filter.h"
#include "platform/ecs/Systems.h"

namespace Modules::Utils {

// Entity id returned when there is nothing to pick.
inline constexpr int NoEntity = -1;

// A uniformly chosen member of the filter, or NoEntity for an empty filter (which draws nothing).
// Index i is drawn over the whole member count; the walk returns the i-th live member, or the last
// live member when i falls past them.
int GetRandomEntity(Ecs::EntityFilter& filter);

// The same for a filter given to a system.
template <class IncList, class ExcList> int GetRandomEntity(Ecs::FilterInject<IncList, ExcList>& filter) {
    return GetRandomEntity(*filter.Value);
}

} // namespace Modules::Utils
