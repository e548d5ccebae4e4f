#pragma once
// The tutorial's records. TutorialTag, on every entity a tutorial spawns, lives with the enemy
// components because the wave start waits on it.
#include "game/enemy/Components.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Modules::RP::Tutorial::Components {

// On a tutorial level's entity: the object (the pointing arrow) hidden once no tutorial enemy is left.
struct HideOnTutorialEnd {
    Engine::Ref<Engine::SceneObject> ToHide;
};

} // namespace Modules::RP::Tutorial::Components
