#pragma once
// A rigid body: makes its object (and the colliders attached to it, see Collider.h) move under physics.
// Dynamic bodies are moved by gravity, forces and contacts, and the physics step writes their world
// position and rotation back to the object's transform. Kinematic bodies (IsKinematic) are moved by the
// game through the transform; physics reads it every step and pushes dynamic bodies out of the way.
// Setting the transform of a dynamic body teleports it.
// Fields are read at the start of every physics step. Forces and velocity changes are queued and act in
// the next step; on a kinematic body they are dropped (a body that is dynamic again by then gets them).
// A body that turns from kinematic to dynamic starts at rest.
// A disabled Rigidbody counts as absent: its colliders become static.
// Limitations: the centre of mass is the object's origin; inertia comes from the bounding boxes of the
// colliders; dynamic bodies never sleep; no interpolation; main thread only.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace Engine {

class PhysicsWorld;

namespace Detail {
struct RigidbodyEntry;
}

// How AddForce interprets its vector.
enum class ForceMode {
    Force,         // newtons, applied over the next step
    Acceleration,  // meters per second squared over the next step, whatever the mass
    Impulse,       // newton-seconds, applied at once
    VelocityChange // meters per second added at once, whatever the mass
};

// Axes along or around which the body may not move (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 0b000111,
    FreezeRotation = 0b111000,
    FreezeAll = 0b111111,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Kilograms; values at or below zero are logged and replaced by MinMass.
    float Mass = 1.0f;
    // Linear and angular damping (fraction of velocity lost per second, roughly).
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    bool IsKinematic = false;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;

    static constexpr float MinMass = 1e-4f;

    // World velocity, meters per second (after the last step, or as last set).
    glm::vec3 GetVelocity() const { return _velocity; }
    // Sets the velocity for the next step (ignored on a kinematic body).
    void SetVelocity(glm::vec3 velocity);
    // World angular velocity, radians per second.
    glm::vec3 GetAngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(glm::vec3 velocity);

    // Pushes the body at its centre of mass.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes the body at a world point (it also starts to turn).
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // Turns the body (Force: newton-meters; Impulse: angular impulse).
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    enum class PushKind { Central, AtPoint, Torque };
    struct Push {
        PushKind Kind;
        glm::vec3 Vector;
        glm::vec3 Point;
        ForceMode Mode;
    };

    std::vector<Push> _pushes;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _velocitySet = false;
    bool _angularVelocitySet = false;
    Detail::RigidbodyEntry* _entry = nullptr; // set while a physics world simulates it
};

} // namespace Engine
