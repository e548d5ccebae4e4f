#pragma once
// Brings a physics world's layer settings in line with the content's layers document: the layer
// names and the collision matrix (every pair collides except those the document lists).
// Limitations: gravity is left alone; names of layers the document does not name are cleared.
#include "platform/content/LayerTable.h"
#include "platform/physics/PhysicsSettings.h"

namespace Engine {

// Replaces the layer names and collision matrix of `settings` by those of `layers`.
void ApplyLayerTable(const LayerTable& layers, PhysicsSettings& settings);

} // namespace Engine
