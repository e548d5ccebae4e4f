#pragma once
// The entity side of an entity binding: the scene object an entity was spawned onto and its
// transform. The component owns that object: when it is removed, or its entity destroyed, its reset
// destroys the object (marked now, gone at the end of the frame), so systems never destroy scene
// objects by hand.
// Limitations: the reset only marks; until the frame's destruction phase the object still exists.
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Modules::ViewHub {

struct SceneView {
    Engine::Ref<Engine::SceneObject> SceneObject; // the template instance's root
    Engine::Ref<Engine::Transform> Transform;     // that object's transform

    // Runs on every fresh slot and on every removal: destroys a still-live object, then clears both.
    static void AutoReset(SceneView& view);
};

} // namespace Modules::ViewHub
