/*
 * Copies the placement and field of view of the live virtual camera onto the driven camera. Update
 * moves the virtual cameras before it copies from the live one, so the copied placement belongs to
 * this frame and not the last.
 */
#include "platform/camera/CameraDirector.h"

#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

CameraDirector::CameraDirector(SceneManager& scenes) : _scenes(scenes) {}

CameraDirector::CameraDirector(Loop& loop) : _scenes(loop.GetScenes()), _loop(&loop) {
    _hook = loop.AddHook(LoopPhase::LateUpdate, "Cameras",
                         [this] { Update(static_cast<float>(_loop->GetClock().GetDeltaTime())); });
}

CameraDirector::~CameraDirector() {
    // The hook's lambda captures this, so it must not outlive the director.
    if (_loop) _loop->RemoveHook(_hook);
}

Camera* CameraDirector::GetCamera() const {
    if (Camera* chosen = _camera.Get()) return chosen;
    Camera* main = Camera::Main();
    // Main() looks through the enabled cameras of all scene managers, so one from another manager
    // is refused here.
    return main && &main->GetManager() == &_scenes ? main : nullptr;
}

void CameraDirector::Update(float deltaTime) {
    VirtualCamera::ForEachEnabled(_scenes,
                                  [deltaTime](VirtualCamera& camera) { camera.UpdateState(deltaTime); });
    VirtualCamera* live = VirtualCamera::GetLive(_scenes);
    _live = Ref<VirtualCamera>(live);
    Camera* camera = GetCamera();
    if (!live || !camera) return;
    const Transform& from = live->GetTransform();
    camera->GetTransform().SetPositionAndRotation(from.GetPosition(), from.GetRotation());
    camera->FieldOfView = live->FieldOfView;
}

} // namespace Engine
