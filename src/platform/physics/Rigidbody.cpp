/*
 * Ties the body's enabled time to PhysicsWorld and stores what game code asks of it. The velocity
 * setters overwrite one value and raise a flag, so the last call wins, while pushes pile up in
 * call order.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

namespace Engine {

Rigidbody::~Rigidbody() {
    // Normally OnDisable has taken it out already; this covers teardown paths that skip it.
    PhysicsWorld::RigidbodyDisabled(*this, false);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::RigidbodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::RigidbodyDisabled(*this, true);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    _velocity = velocity;
    _velocitySet = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    _angularVelocity = velocity;
    _angularVelocitySet = true;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    // A central push has no point of attack, so Point is only a zero filler.
    _pushes.push_back({PushKind::Central, force, glm::vec3(0.0f), mode});
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    _pushes.push_back({PushKind::AtPoint, force, position, mode});
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    _pushes.push_back({PushKind::Torque, torque, glm::vec3(0.0f), mode});
}

} // namespace Engine
