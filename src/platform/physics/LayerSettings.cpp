/*
 * Copies layer names and collisions; the inner loop starts at the current layer because
 * SetLayerCollision writes both halves of the matrix.
 */
#include "platform/physics/LayerSettings.h"

namespace Engine {

void ApplyLayerTable(const LayerTable& layers, PhysicsSettings& settings) {
    for (int layer = 0; layer < PhysicsSettings::LayerCount; ++layer) {
        settings.SetLayerName(layer, layers.NameOf(layer));
        for (int other = layer; other < PhysicsSettings::LayerCount; ++other)
            settings.SetLayerCollision(layer, other, layers.Collide(layer, other));
    }
}

} // namespace Engine
