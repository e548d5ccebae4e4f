/*
 * Keeps a tree of placements whose world values are computed on demand. Local setters store a
 * value and mark the subtree dirty; world getters refresh the cache first, pulling stale ancestors
 * up to date on the way. World setters convert into the parent's space and then go through the
 * local setters. Attach and Detach change the parent pointer and the parent's child list together
 * and renew the lineage numbers. The caches are mutable and unlocked, so even a const getter may
 * write.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Rotation.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Assert.h"

namespace Engine {

Transform::~Transform() {
    // Scene objects take their children down first; a free transform just lets go of them.
    for (Transform* child : _children) {
        // The child becomes a root with its local values unchanged, so its world placement has to
        // be worked out again without this parent.
        child->_parent = nullptr;
        child->MarkDirty();
    }
    // Emptied before Detach, whose lineage and dirty passes would otherwise walk down into the
    // released children.
    _children.clear();
    Detach();
}

void Transform::MarkDirty() {
    // UpdateWorld refreshes a parent before its child, so nothing below a dirty transform can be
    // clean and stopping here misses nothing. Ten moves between two reads walk the subtree once.
    if (_worldDirty) return;
    _worldDirty = true;
    _inverseDirty = true;
    for (Transform* child : _children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
    local = glm::scale(local, _localScale);
    if (_parent) {
        // Asking the parent through its getter refreshes the whole chain of stale ancestors by
        // recursion.
        _localToWorld = _parent->GetLocalToWorldMatrix() * local;
        // Rotation is tracked apart from the matrix, where scale is mixed in. Normalizing keeps
        // rounding errors from growing along deep chains.
        _worldRotation = glm::normalize(_parent->GetRotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
    // The inverse is only marked stale here; GetWorldToLocalMatrix computes it when somebody asks.
    _inverseDirty = true;
    ++_worldVersion;
}

void Transform::SetLocalPosition(glm::vec3 position) {
    if (position == _localPosition) return; // unchanged: the cached world placement still holds
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // Normalized before comparing, so a rescaled copy of the same quaternion counts as unchanged.
    // The negated quaternion is the same rotation but still counts as a change.
    const glm::quat normalized = glm::normalize(rotation);
    if (normalized == _localRotation) return;
    _localRotation = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    if (scale == _localScale) return;
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::GetLocalEulerAngles() const {
    return ToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Euler(degrees));
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    const glm::quat normalized = glm::normalize(rotation);
    if (position == _localPosition && normalized == _localRotation) return;
    _localPosition = position;
    _localRotation = normalized;
    MarkDirty();
}

glm::vec3 Transform::GetPosition() const {
    return glm::vec3(GetLocalToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    // The world point becomes a point in the parent's space: under an unrotated parent at (10,0,0)
    // with scale 2, world (14,0,0) is stored as local (2,0,0).
    if (_parent) position = glm::vec3(_parent->GetWorldToLocalMatrix() * glm::vec4(position, 1.0f));
    SetLocalPosition(position);
}

glm::quat Transform::GetRotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(glm::quat rotation) {
    // World rotation is parent times local, so the inverse parent has to be multiplied on the
    // left.
    if (_parent) rotation = glm::inverse(_parent->GetRotation()) * rotation;
    SetLocalRotation(rotation);
}

glm::vec3 Transform::GetEulerAngles() const {
    return ToEuler(GetRotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Euler(degrees));
}

glm::vec3 Transform::GetLossyScale() const {
    // Undo the world rotation; what remains on the diagonal is the scale along the local axes.
    const glm::mat3 unrotated =
        glm::mat3_cast(glm::inverse(GetRotation())) * glm::mat3(GetLocalToWorldMatrix());
    // For a root this gives back the local scale, signs included. Under an unrotated parent of
    // scale 2, a local scale of 3 reads as 6.
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetLossyScale(glm::vec3 scale) {
    if (_parent) {
        const glm::vec3 parentScale = _parent->GetLossyScale();
        for (int axis = 0; axis < 3; ++axis) {
            // A collapsed parent axis leaves nothing to divide by: keep the local value there.
            scale[axis] =
                std::abs(parentScale[axis]) > 1e-12f ? scale[axis] / parentScale[axis] : _localScale[axis];
        }
    }
    SetLocalScale(scale);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    if (_parent) {
        // Both conversions read only the parent, so neither depends on the other and one dirty
        // pass covers both.
        position = glm::vec3(_parent->GetWorldToLocalMatrix() * glm::vec4(position, 1.0f));
        rotation = glm::inverse(_parent->GetRotation()) * rotation;
    }
    SetLocalPositionAndRotation(position, rotation);
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::SetForward(glm::vec3 forward) {
    SetRotation(LookRotation(forward, {0.0f, 1.0f, 0.0f}));
}

// The reference points into the cache: a later change followed by a read overwrites it, so copy
// the matrix to keep an old value.
const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

const glm::mat4& Transform::GetWorldToLocalMatrix() const {
    UpdateWorld();
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseDirty = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const {
    return GetRotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    return glm::inverse(GetRotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
    return glm::mat3(GetLocalToWorldMatrix()) * vector;
}

void Transform::Translate(glm::vec3 delta, Space space) {
    // Only rotation is applied, so the distance stays in world units: (0,0,1) moves one unit along
    // Forward whatever the scale.
    if (space == Space::Self) delta = TransformDirection(delta);
    SetPosition(GetPosition() + delta);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat turn = Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; multiplying on the left,
        // as below, turns about the world axes.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * GetRotation());
    }
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    const glm::vec3 direction = target - GetPosition();
    if (glm::length(direction) < 1e-6f) return; // already there: no direction to face
    SetRotation(LookRotation(direction, up));
}

Transform* Transform::GetRoot() {
    Transform* root = this;
    while (root->_parent) root = root->_parent;
    return root;
}

Transform* Transform::GetChild(int index) const {
    RAMPART_ASSERT(index >= 0 && index < GetChildCount(), "Transform::GetChild: index out of range");
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Removed before clamping, so the index counts places among the other siblings. In A, B, C,
    // moving A to 2 leaves B, C and inserts at the end: B, C, A. Placement does not depend on
    // sibling order, so nothing is marked dirty.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The full count is one too many once this transform is taken out; the clamp in
    // SetSiblingIndex brings it down to the end.
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = _object ? _object->Find(path) : nullptr;
    return found ? &found->GetTransform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::TouchLineage() {
    // One counter serves all transforms, so a number is not handed out twice. Unlike MarkDirty,
    // this pass cannot stop early: each descendant needs a fresh number.
    _lineageRevision = ++s_lineageCounter;
    for (Transform* child : _children) child->TouchLineage();
}

void Transform::Detach() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
    TouchLineage();
    MarkDirty();
}

// Expects a transform that is already detached, since it does not remove it from an old parent's
// list. A negative index appends, one past the end is cut to the end, and a null parent leaves a
// root.
void Transform::Attach(Transform* parent, int index) {
    _parent = parent;
    if (parent) {
        auto& siblings = parent->_children;
        index = index < 0 ? static_cast<int>(siblings.size())
                          : std::min(index, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
    }
    TouchLineage();
    MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    RAMPART_ASSERT(parent != this, "Transform::SetParent: a transform cannot be its own parent");
    RAMPART_ASSERT(!parent || !parent->IsChildOf(*this),
                   "Transform::SetParent: the new parent lies inside this transform's subtree");
    RAMPART_ASSERT(!parent || (parent->_object == nullptr) == (_object == nullptr),
                   "Transform::SetParent: scene-object transforms and free transforms cannot be mixed");

    // World values are read before the links change; after Detach they would be computed without
    // the old parent.
    const glm::vec3 position = GetPosition();
    const glm::quat rotation = GetRotation();
    const glm::vec3 scale = GetLossyScale();
    Transform* oldParent = _parent;

    Detach();
    Attach(parent, -1);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        SetLossyScale(scale);
    }
    // Told last, so the object sees the new parent and the final placement.
    if (_object) _object->OnParentChanged(oldParent ? oldParent->_object : nullptr);
}

} // namespace Engine
