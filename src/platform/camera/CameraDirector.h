#pragma once
// Drives the main camera from the virtual cameras: each frame it moves every enabled virtual camera
// toward its targets, picks the live one (see VirtualCamera.h) and copies its position, rotation and
// field of view onto the camera. Attached to a loop it runs in the LateUpdate phase (after the
// components' LateUpdate, so everything has moved); without a loop, Update(dt) drives it.
// The driven camera is the one set with SetCamera, or else Camera::Main() if it belongs to the same
// scenes. With no live virtual camera the camera is left alone.
// Limitations: one director per SceneManager; a director attached to a loop must go before that loop.
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Ref.h"

namespace Engine {

class Loop;
class SceneManager;

class CameraDirector {
public:
    // A director driven by Update calls.
    explicit CameraDirector(SceneManager& scenes);
    // A director that hooks itself into the loop's LateUpdate phase.
    explicit CameraDirector(Loop& loop);
    ~CameraDirector();
    CameraDirector(const CameraDirector&) = delete;
    CameraDirector& operator=(const CameraDirector&) = delete;

    // Moves the virtual cameras and the camera for a frame of `deltaTime` seconds.
    void Update(float deltaTime);

    // Drives this camera instead of Camera::Main() (nullptr: back to Main()).
    void SetCamera(Camera* camera) { _camera = Ref<Camera>(camera); }
    // The camera driven now, or nullptr.
    Camera* GetCamera() const;
    // The virtual camera that was live in the last Update, or nullptr.
    VirtualCamera* GetLiveCamera() const { return _live.Get(); }

private:
    SceneManager& _scenes;
    Loop* _loop = nullptr;
    int _hook = 0;
    Ref<Camera> _camera;
    Ref<VirtualCamera> _live;
};

} // namespace Engine
