#pragma once
// Registers the navigation types with the content registry: NavMeshSurface, NavMeshAgent and
// NavMeshObstacle, each with every authored field.
// Limitations: a surface's layer mask is authored as a number (bit n set: layer n is walkable).
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every component type of the navigation module to `registry`.
void RegisterNavTypes(ComponentRegistry& registry);

} // namespace Engine
