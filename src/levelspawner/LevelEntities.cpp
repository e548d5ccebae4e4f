/*
 * Narrows the unspawned view elements under a root to the usable ones, keeping their order; an
 * inactive ancestor excludes an element that is itself enabled.
 */
#include "levelspawner/LevelEntities.h"

namespace Modules::LevelSpawner {

std::vector<ViewHub::ViewElement*> FindActiveViewElements(const Engine::SceneObject& root) {
    std::vector<ViewHub::ViewElement*> active;
    for (ViewHub::ViewElement* element : ViewHub::FindUnspawnedViewElements(root)) {
        if (element->IsEnabled() && element->GetSceneObject().ActiveInHierarchy()) active.push_back(element);
    }
    return active;
}

} // namespace Modules::LevelSpawner
