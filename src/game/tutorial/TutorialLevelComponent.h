#pragma once
// View component on a tutorial level. At spawn it puts HideOnTutorialEnd (the arrow) on the level's
// entity; on the first visit of this installation it marks the tutorial as played in the store (at
// once, so leaving the level early still counts), shows the tutorial's objects and turns each of the
// objects already placed for it (tutorial enemies and the like) into an entity tagged TutorialTag.
// On later visits nothing is spawned and the arrow is hidden in the first gameplay frame.
// Limitations: the store is the process-wide one (Engine::Prefs); an unset `_toSpawn` entry is logged
// and skipped.
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "view/ViewComponent.h"
#include "view/ViewElement.h"

namespace Modules::RP::Tutorial::ViewComponents {

class TutorialLevelComponent : public ViewHub::ViewComponent {
public:
    // Store key that marks this tutorial as played.
    std::string _saveKey;
    // Shown when the tutorial starts.
    Engine::Ref<Engine::SceneObject> _toActivate;
    // Entity templates already in the scene (inactive until the tutorial starts), spawned in order.
    std::vector<Engine::Ref<ViewHub::ViewElement>> _toSpawn;
    // Hidden when the tutorial ends.
    Engine::Ref<Engine::SceneObject> _arrow;

    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
};

} // namespace Modules::RP::Tutorial::ViewComponents
