#pragma once
// Where a scene object is: local position, rotation and scale relative to its parent, and the world
// placement derived from them. The world matrix is cached and recomputed only after this transform or
// one of its ancestors changed (setting a local value to what it already is changes nothing). Owns the parent/children links of the scene graph; a transform that
// belongs to a scene object tells its object when its parent changes.
// Limitations: world scale is "lossy" (exact only without shear from rotated, non-uniformly scaled
// parents); a transform can be used on its own for math, but owned and free transforms never mix.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Object.h"

namespace Engine {

class SceneObject;

// The space a relative move or turn is expressed in.
enum class Space { World, Self };

class Transform : public Object {
public:
    // A free transform (math, tests); scene objects make their own.
    Transform() = default;
    ~Transform() override;

    // The scene object this transform belongs to, or nullptr for a free transform.
    SceneObject* GetSceneObject() const { return _object; }

    // Local placement (relative to the parent).
    glm::vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale);
    // Local rotation as Euler angles in degrees (z, then x, then y).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    // Sets local position and rotation at once (one dirty mark).
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);

    // World placement.
    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    glm::quat GetRotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale (see the limitation above); setting it divides by the parent's world scale.
    glm::vec3 GetLossyScale() const;
    void SetLossyScale(glm::vec3 scale);
    // Sets world position and rotation at once.
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    // World axes of this transform.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the transform so that its +z points along `forward` (world space).
    void SetForward(glm::vec3 forward);

    // Matrices between local and world space (cached).
    const glm::mat4& GetLocalToWorldMatrix() const;
    const glm::mat4& GetWorldToLocalMatrix() const;

    // A local point in world space (position, rotation and scale).
    glm::vec3 TransformPoint(glm::vec3 point) const;
    // A world point in local space.
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    // A local direction in world space (rotation only; length kept).
    glm::vec3 TransformDirection(glm::vec3 direction) const;
    // A world direction in local space (rotation only).
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
    // A local vector in world space (rotation and scale, no translation).
    glm::vec3 TransformVector(glm::vec3 vector) const;

    // Moves by `delta`, expressed in world axes or in this transform's own axes.
    void Translate(glm::vec3 delta, Space space = Space::Self);
    // Turns by Euler angles in degrees, around world axes or this transform's own axes.
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    // Turns so that +z points at the world point `target`, with +y as close to `up` as possible.
    void LookAt(glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});

    // The parent, or nullptr at the root.
    Transform* GetParent() const { return _parent; }
    // The topmost ancestor (this transform at the root).
    Transform* GetRoot();
    // Changes the parent (nullptr: make a root). With `worldPositionStays` the world placement is
    // kept and the local values change; without it the local values are kept. A parent inside this
    // transform's own subtree is a programmer error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& GetChildren() const { return _children; }
    // Position among the parent's children (0 at the root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The descendant at a relative path of child names ("Body/Head"); see SceneObject::Find. Free
    // transforms have no names and find nothing.
    Transform* Find(std::string_view path) const;
    // True when this transform is `ancestor` or lies below it.
    bool IsChildOf(const Transform& ancestor) const;

    // True while the cached world matrix needs recomputing (tests, diagnostics).
    bool IsWorldDirty() const { return _worldDirty; }
    // A number that changes whenever the world placement was recomputed (brings it up to date first);
    // equal numbers mean the world placement is unchanged, so callers can skip re-reading it.
    uint64_t GetWorldVersion() const {
        UpdateWorld();
        return _worldVersion;
    }
    // A number that changes whenever this transform or one of its ancestors gains or loses a parent,
    // or TouchLineage is called on it or an ancestor: equal numbers mean the chain of parents is the
    // same and nothing that hangs on it (like a rigid body) announced a change.
    uint64_t GetLineageRevision() const { return _lineageRevision; }
    // Gives this transform and everything below it a new lineage revision.
    void TouchLineage();

private:
    friend class SceneObject;
    friend class SceneManager;
    explicit Transform(SceneObject* owner) : _object(owner) {}

    void MarkDirty();
    void UpdateWorld() const;
    void Attach(Transform* parent, int index);
    void Detach();

    SceneObject* _object = nullptr;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Invariant: a dirty transform's descendants are all dirty too, so marking can stop early.
    mutable bool _worldDirty = false;
    mutable bool _inverseDirty = false;
    mutable uint64_t _worldVersion = 0;
    uint64_t _lineageRevision = 0;
    static inline uint64_t s_lineageCounter = 0;
};

} // namespace Engine
