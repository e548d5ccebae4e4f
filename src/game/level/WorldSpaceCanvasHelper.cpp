/*
 * Start() captures the camera and the start position that Update() then uses each time, with two
 * independent switches for turning and following.
 */
#include "game/level/WorldSpaceCanvasHelper.h"

namespace Modules::RP::Level {

void WorldSpaceCanvasHelper::Start() {
    _camera = Engine::Camera::Main();
    _position = GetSceneObject().GetTransform().GetPosition();
}

void WorldSpaceCanvasHelper::Update() {
    if (_faceCamera) {
        Engine::SceneObject* bar = _bar.Get();
        Engine::Camera* camera = _camera.Get();
        if (bar && camera) {
            const Engine::Transform& view = camera->GetSceneObject().GetTransform();
            Engine::Transform& transform = bar->GetTransform();
            // Looks along the camera's forward direction and not at the camera, which keeps bars
            // at the screen's edge parallel to it too. A bar at (5, 2, 0) with forward (0, 0, 1)
            // looks at (5, 2, 1).
            transform.LookAt(transform.GetPosition() + view.Forward(), view.Up());
        }
    }
    // The start position acts as the offset from the target: start (0, 2, 0) and target (5, 0, 1)
    // give (5, 2, 1).
    if (_followWithoutRoll)
        if (const Engine::Transform* target = _toFollow.Get())
            GetSceneObject().GetTransform().SetPosition(_position + target->GetPosition());
}

} // namespace Modules::RP::Level
