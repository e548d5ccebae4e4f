/*
 * Keeps the layer names and a collision matrix with one 32-bit row per layer, where bit b of row a
 * says whether the two touch. Setters check their layers first and raise the revision only once a
 * change is accepted, even if the value is the same.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/services/Log.h"

namespace Engine {
namespace {

bool CheckLayer(int layer, const char* what) {
    if (layer >= 0 && layer < PhysicsSettings::LayerCount) return true;
    Log::Error(std::string("PhysicsSettings::") + what + ": layer " + std::to_string(layer) +
               " is outside 0 to 31; ignored");
    return false;
}

} // namespace

// The matrix has no initializer of its own, so its rows must be filled here before anything reads
// them.
PhysicsSettings::PhysicsSettings() {
    _matrix.fill(AllLayers);
    _names[0] = "Default";
}

void PhysicsSettings::SetGravity(glm::vec3 gravity) {
    _gravity = gravity;
    ++_revision;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
    if (!CheckLayer(layer, "SetLayerName")) return;
    _names[static_cast<std::size_t>(layer)] = std::move(name);
    ++_revision;
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
    // A static string gives the returned reference something that outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= LayerCount) return none;
    return _names[static_cast<std::size_t>(layer)];
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (_names[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

uint32_t PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("PhysicsSettings::GetMask: no layer is named '" + std::string(name) +
                       "'; left out of the mask");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

// Both rows are written to keep the matrix symmetric: separating layers 2 and 5 clears bit 5 of
// row 2 and bit 2 of row 5. When a equals b, both writes hit the same bit.
void PhysicsSettings::SetLayerCollision(int a, int b, bool collide) {
    if (!CheckLayer(a, "SetLayerCollision") || !CheckLayer(b, "SetLayerCollision")) return;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (collide) {
        _matrix[ua] |= 1u << b;
        _matrix[ub] |= 1u << a;
    } else {
        _matrix[ua] &= ~(1u << b);
        _matrix[ub] &= ~(1u << a);
    }
    ++_revision;
}

bool PhysicsSettings::GetLayerCollision(int a, int b) const {
    // Out-of-range layers are answered quietly here, unlike in the setter, and the check also
    // keeps the shift below 32.
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
    return (_matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsSettings::GetCollisionMask(int layer) const {
    if (layer < 0 || layer >= LayerCount) return 0;
    return _matrix[static_cast<std::size_t>(layer)];
}

} // namespace Engine
