#pragma once
// What a component learns when its object starts touching another (OnCollisionEnter): the other
// collider, its transform and rigid body, the contact points and how fast the two met.
// The record holds handles, so it may be kept after the callback: a destroyed party reads as null.
// Limitations: contact points are those of the step in which the touch began.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    glm::vec3 Point{0.0f};   // world point between the two surfaces
    glm::vec3 Normal{0.0f};  // unit world normal pointing from the other collider towards this one
    float Separation = 0.0f; // distance between the surfaces (negative: overlapping)
};

struct Collision {
    // The other collider.
    Ref<Engine::Collider> Collider;
    // The other party's transform: its rigid body's object, or the collider's own object when static.
    Ref<Engine::Transform> Transform;
    // The other collider's rigid body (null for a static collider).
    Ref<Engine::Rigidbody> Rigidbody;
    // Where the two touch, normals towards this object.
    std::vector<ContactPoint> Contacts;
    // The other party's velocity minus this one's, as they were just before the touch.
    glm::vec3 RelativeVelocity{0.0f};
};

} // namespace Engine
