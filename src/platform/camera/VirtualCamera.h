#pragma once
// A virtual camera: a placement the main camera can take. It follows a target (the target's world
// position plus a world-space offset) and turns to look at another, each with optional damping; with
// no Follow target it stays where its own transform is, with no LookAt target it keeps its rotation.
// A CameraDirector moves every enabled virtual camera each frame and puts the main camera where the
// live one is.
// Live camera: the enabled one with the highest Priority; among equal priorities the one enabled most
// recently. Switching cuts at once (no blends).
// Damping: a time constant in seconds; each frame the gap to the target shrinks by exp(-dt / Damping),
// so about 63% of it closes in Damping seconds whatever the frame rate. 0 snaps. A camera snaps on the
// first frame after it is enabled.
// Limitations: the up vector is world +y.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {

class SceneManager;

class VirtualCamera : public Component {
public:
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    glm::vec3 FollowOffset{0.0f}; // world space
    float Damping = 0.0f;         // position, seconds
    float LookAtDamping = 0.0f;   // rotation, seconds
    float FieldOfView = 60.0f;    // given to the main camera while live

    // The live virtual camera among those of `scenes` (see the header comment), or nullptr.
    static VirtualCamera* GetLive(const SceneManager& scenes);
    // Calls `visit` for every enabled virtual camera of `scenes`, in the order they were enabled.
    template <class Visit> static void ForEachEnabled(const SceneManager& scenes, Visit&& visit);

    // Moves this camera's transform toward its targets for a frame of `deltaTime` seconds.
    void UpdateState(float deltaTime);
    // Larger for cameras enabled later (ties of Priority go to the largest).
    uint64_t GetEnableOrder() const { return _enableOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static int EnabledCount();
    static VirtualCamera* EnabledAt(int index);

    uint64_t _enableOrder = 0;
    bool _snap = true;
};

template <class Visit> void VirtualCamera::ForEachEnabled(const SceneManager& scenes, Visit&& visit) {
    // By index: a visit may enable or disable cameras.
    for (int i = 0; i < EnabledCount(); ++i) {
        VirtualCamera* camera = EnabledAt(i);
        if (camera && camera->IsActiveAndEnabled() && &camera->GetManager() == &scenes) visit(*camera);
    }
}

} // namespace Engine
