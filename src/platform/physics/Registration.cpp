/*
 * Describes the physics components to the content registry, so that a content document can fill
 * their fields by name. Each chained call ties a field name to a member and gives most fields a
 * default and, for numbers, a range. The collider shapes share their common fields through
 * ColliderFields and then add their own. Constraints is the one field with its own reader,
 * ReadConstraints, because it takes either a single name or a list.
 */
#include "platform/physics/Registration.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerCounter.h"

namespace Engine {
namespace {

// Stands in as the upper bound of fields that are limited only from below.
constexpr float FloatMax = std::numeric_limits<float>::max();

const std::vector<EnumOption>& ConstraintOptions() {
    using C = RigidbodyConstraints;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<EnumOption> options = [] {
        const std::pair<const char*, C> named[] = {
            {"None", C::None},
            {"FreezePositionX", C::FreezePositionX},
            {"FreezePositionY", C::FreezePositionY},
            {"FreezePositionZ", C::FreezePositionZ},
            {"FreezeRotationX", C::FreezeRotationX},
            {"FreezeRotationY", C::FreezeRotationY},
            {"FreezeRotationZ", C::FreezeRotationZ},
            {"FreezePosition", C::FreezePosition},
            {"FreezeRotation", C::FreezeRotation},
            {"FreezeAll", C::FreezeAll},
        };
        std::vector<EnumOption> list;
        for (const auto& [name, value] : named) list.push_back({name, static_cast<int>(value)});
        return list;
    }();
    return options;
}

// Rigidbody constraints: one flag name ("FreezeRotation") or a list of them, combined.
std::optional<RigidbodyConstraints> ReadConstraints(const ValueReader& value) {
    // A value that is not an array is read as a single name, and an unknown name makes the whole
    // read fail.
    if (!value.Json()->is_array()) {
        const std::optional<int> flag = value.Enum(ConstraintOptions());
        if (!flag) return std::nullopt;
        return static_cast<RigidbodyConstraints>(*flag);
    }
    RigidbodyConstraints set = RigidbodyConstraints::None;
    // A bad element does not stop the loop, so the rest of the list is still read, but one failure
    // is enough to return nothing instead of a partial set.
    bool ok = true;
    for (const ValueReader& element : value.Array()) {
        const std::optional<int> flag = element.Enum(ConstraintOptions());
        if (!flag) {
            ok = false;
            continue;
        }
        // ["FreezePositionX", "FreezeRotation"] gives 1 | 56 = 57. Repeated names change nothing,
        // and an empty list leaves None.
        set = set | static_cast<RigidbodyConstraints>(*flag);
    }
    if (!ok) return std::nullopt;
    return set;
}

// The fields every collider shape shares.
template <class T> TypeBuilder<T>& ColliderFields(TypeBuilder<T>& builder) {
    // Hands the builder back so the caller can chain the shape's own fields.
    return builder.Bool("IsTrigger", &Collider::IsTrigger, false).Vec3("Center", &Collider::Center);
}

} // namespace

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    // Kept in a variable because ColliderFields takes a non-const reference, which a temporary
    // could not bind to.
    auto box = registry.Component<BoxCollider>("BoxCollider");
    ColliderFields(box).Vec3("Size", &BoxCollider::Size, glm::vec3(1.0f));

    auto sphere = registry.Component<SphereCollider>("SphereCollider");
    ColliderFields(sphere).Float("Radius", &SphereCollider::Radius, 0.5f, 0.0f, FloatMax);

    auto capsule = registry.Component<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule)
        .Float("Radius", &CapsuleCollider::Radius, 0.5f, 0.0f, FloatMax)
        .Float("Height", &CapsuleCollider::Height, 2.0f, 0.0f, FloatMax)
        .Enum("Direction", &CapsuleCollider::Direction,
              {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}},
              CapsuleDirection::Y);

    // Mass has MinMass as its lower bound and not zero, while both drags may be zero.
    registry.Component<Rigidbody>("Rigidbody")
        .Float("Mass", &Rigidbody::Mass, 1.0f, Rigidbody::MinMass, FloatMax)
        .Float("Drag", &Rigidbody::Drag, 0.0f, 0.0f, FloatMax)
        .Float("AngularDrag", &Rigidbody::AngularDrag, 0.05f, 0.0f, FloatMax)
        .Bool("UseGravity", &Rigidbody::UseGravity, true)
        .Bool("IsKinematic", &Rigidbody::IsKinematic, false)
        .Custom<RigidbodyConstraints>("Constraints", &Rigidbody::Constraints,
                                      "a constraint name or a list of them (FreezePositionX, ..., FreezeAll)",
                                      &ReadConstraints, RigidbodyConstraints::None);

    registry.Component<TriggerCounter>("TriggerCounter");
}

} // namespace Engine
