#pragma once
// A world-space bar (a health or progress bar over an object): optionally turned to face the screen,
// parallel to the main camera, and optionally carried along with a target without taking its rotation.
// Limitations: the canvas has no world-camera setting of its own here (the renderer uses the main
// camera for every world-space canvas), so _canvas is kept only as authored; without a main camera
// the bar is not turned.
#include "platform/camera/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace Modules::RP::Level {

class WorldSpaceCanvasHelper : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> _bar;
    Engine::Ref<Engine::Canvas> _canvas;
    bool _faceCamera = false;
    bool _followWithoutRoll = false;
    Engine::Ref<Engine::Transform> _toFollow;
    Engine::Ref<Engine::Camera> _camera; // the main camera, found at start (run-time)
    glm::vec3 _position{0.0f};           // its own start position (run-time)

    // Finds the main camera and remembers the start position.
    void Start() override;
    // Faces the camera and follows the target as configured.
    void Update() override;
};

} // namespace Modules::RP::Level
