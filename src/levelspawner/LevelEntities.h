#pragma once
// Turning a level's scene objects into entities: the active view elements under a root, in
// hierarchy order. Shared by both level spawners.
#include <vector>

#include "platform/scene/SceneObject.h"
#include "view/ViewElement.h"

namespace Modules::LevelSpawner {

// The view elements under `root` (itself included) that are enabled, on an object active in the
// hierarchy, and not spawned yet; inactive ones never become entities.
std::vector<ViewHub::ViewElement*> FindActiveViewElements(const Engine::SceneObject& root);

} // namespace Modules::LevelSpawner
