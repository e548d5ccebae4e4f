/*
 * Keeps the list of enabled virtual cameras, moves a camera toward its targets and picks the live
 * one. OnEnable appends to a static list and stamps the camera from a rising counter; GetLive
 * compares priorities and then those stamps. UpdateState uses Closing to turn frame time into a
 * share of the gap, except on the first update after enabling, which jumps straight to the
 * targets.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"

namespace Engine {
namespace {

std::vector<Ref<VirtualCamera>>& Enabled() {
    static std::vector<Ref<VirtualCamera>> cameras;
    return cameras;
}

uint64_t g_enableCounter = 0;

void Forget(const VirtualCamera* camera) {
    auto& cameras = Enabled();
    cameras.erase(
        std::remove_if(cameras.begin(), cameras.end(),
                       [camera](const Ref<VirtualCamera>& c) { return !c.IsAlive() || c.Get() == camera; }),
        cameras.end());
}

// The share of a gap that closes in `deltaTime` with time constant `damping`.
float Closing(float deltaTime, float damping) {
    // With damping 0.5, one step of 0.5 s closes 1 - exp(-1) = 0.632 of the gap, and two steps of
    // 0.25 s close the same total if the target rests. Zero damping is split off because it would
    // be a divisor.
    return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-std::max(0.0f, deltaTime) / damping);
}

} // namespace

int VirtualCamera::EnabledCount() {
    return static_cast<int>(Enabled().size());
}

VirtualCamera* VirtualCamera::EnabledAt(int index) {
    return Enabled()[static_cast<std::size_t>(index)].Get();
}

VirtualCamera* VirtualCamera::GetLive(const SceneManager& scenes) {
    VirtualCamera* live = nullptr;
    ForEachEnabled(scenes, [&live](VirtualCamera& camera) {
        if (!live || camera.Priority > live->Priority ||
            (camera.Priority == live->Priority && camera._enableOrder > live->_enableOrder))
            live = &camera;
    });
    return live;
}

void VirtualCamera::OnEnable() {
    Forget(this);
    Enabled().emplace_back(this);
    _enableOrder = ++g_enableCounter;
    _snap = true;
}

void VirtualCamera::OnDisable() {
    Forget(this);
}

void VirtualCamera::UpdateState(float deltaTime) {
    Transform& self = GetTransform();
    glm::vec3 position = self.GetPosition();
    if (const Transform* follow = Follow.Get()) {
        const glm::vec3 desired = follow->GetPosition() + FollowOffset;
        position = _snap ? desired : glm::mix(position, desired, Closing(deltaTime, Damping));
    }
    glm::quat rotation = self.GetRotation();
    if (const Transform* target = LookAt.Get()) {
        // Measured from the new position, not the transform's old one, so the camera aims from
        // where it is about to be.
        const glm::vec3 toTarget = target->GetPosition() - position;
        if (glm::length(toTarget) > 1e-5f) {
            const glm::quat desired = LookRotation(toTarget);
            rotation = _snap
                           ? desired
                           : glm::normalize(glm::slerp(rotation, desired, Closing(deltaTime, LookAtDamping)));
        }
    }
    self.SetPositionAndRotation(position, rotation);
    // Cleared even when no target is set, so one assigned later is approached with damping.
    _snap = false;
}

} // namespace Engine
