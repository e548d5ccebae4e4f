#pragma once
// The base of the physics shapes on scene objects (BoxCollider, SphereCollider, CapsuleCollider).
// A collider takes part in physics while it is enabled and its object is active in the hierarchy.
// It belongs to its attached rigid body: the nearest enabled Rigidbody on its own object or an
// ancestor. Without one it is a static collider, which follows its transform at every step.
// IsTrigger makes it a trigger: it reports overlaps (OnTriggerEnter / OnTriggerExit) and pushes nothing.
// Shapes are sized by the object's world scale (see ColliderGeometry.h); Center is in the object's
// local space, so it is scaled and turned with the object.
// Changes to IsTrigger, Center, sizes, the layer or the hierarchy take effect at the next physics step
// or query. See PhysicsWorld.h for which pairs report contacts.
// Limitations: main thread only; the shape classes are final.
#include <glm/glm.hpp>

#include "platform/physics/ColliderGeometry.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Component.h"

namespace Engine {

class Rigidbody;
class PhysicsWorld;

namespace Detail {
struct ColliderEntry;
}

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps instead of colliding.
    bool IsTrigger = false;
    // The shape's centre in the object's local space.
    glm::vec3 Center{0.0f};

    // The shape in world space, from the object's current transform.
    virtual ColliderGeometry GetWorldGeometry() const = 0;
    // The settings the world geometry is made from (cheap; physics compares them to skip work).
    virtual ColliderParams GetParams() const = 0;
    // The world box around the shape.
    Bounds GetBounds() const { return GetWorldGeometry().GetBounds(); }
    // The rigid body this collider moves with: the nearest enabled Rigidbody on this object or an
    // ancestor, or nullptr for a static collider.
    Rigidbody* GetAttachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Detail::ColliderEntry* _entry = nullptr; // set while a physics world simulates it
};

} // namespace Engine
