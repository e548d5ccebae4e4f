/*
 * Ties collider components to the physics world and turns their local settings into world-space
 * shapes. Enabling and disabling report to PhysicsWorld, while the geometry methods share Placed
 * for the pose and AbsScale for the size, then add their own dimensions. Geometry is computed
 * afresh from the transform on each call.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Engine {
namespace {

// Center goes through the whole transform, so scale moves an off-centre shape too; the sizes are
// left for the caller to fill.
ColliderGeometry Placed(const Collider& collider, ColliderShape shape) {
    const Transform& transform = collider.GetTransform();
    ColliderGeometry geometry;
    geometry.Shape = shape;
    geometry.Position = transform.TransformPoint(collider.Center);
    geometry.Rotation = transform.GetRotation();
    return geometry;
}

glm::vec3 AbsScale(const Collider& collider) {
    return glm::abs(collider.GetTransform().GetLossyScale());
}

} // namespace

Collider::~Collider() {
    // Normally OnDisable has removed it already; this covers teardown paths that skip it.
    PhysicsWorld::ColliderDisabled(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld::ColliderEnabled(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::ColliderDisabled(*this, true);
}

// The search starts at the collider's own object and climbs past disabled bodies, so disabling a
// near body hands the collider to an enabled one further up.
Rigidbody* Collider::GetAttachedRigidbody() const {
    for (SceneObject* object = &GetSceneObject(); object; object = object->GetParent()) {
        for (int i = 0; i < object->GetComponentCount(); ++i) {
            auto* body = dynamic_cast<Rigidbody*>(&object->GetComponentAt(i));
            if (body && body->IsActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

ColliderGeometry BoxCollider::GetWorldGeometry() const {
    ColliderGeometry geometry = Placed(*this, ColliderShape::Box);
    geometry.HalfExtents = glm::abs(Size) * AbsScale(*this) * 0.5f;
    return geometry;
}

ColliderGeometry SphereCollider::GetWorldGeometry() const {
    ColliderGeometry geometry = Placed(*this, ColliderShape::Sphere);
    const glm::vec3 scale = AbsScale(*this);
    geometry.Radius = std::abs(Radius) * std::max({scale.x, scale.y, scale.z});
    return geometry;
}

ColliderGeometry CapsuleCollider::GetWorldGeometry() const {
    ColliderGeometry geometry = Placed(*this, ColliderShape::Capsule);
    const glm::vec3 scale = AbsScale(*this);
    // The direction's value doubles as a vector index, and the modulo picks the other two axes.
    // With Direction Y, scale (1, 3, 2), Radius 0.5 and Height 2, across is 2, the radius 1 and
    // the half height 2 * 3 * 0.5 - 1 = 2.
    const int axis = static_cast<int>(Direction);
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    geometry.Axis = Direction;
    geometry.Radius = std::abs(Radius) * across;
    geometry.HalfHeight = std::max(0.0f, std::abs(Height) * scale[axis] * 0.5f - geometry.Radius);
    return geometry;
}

} // namespace Engine
