#pragma once
// Registers the rendering types content can name: the Material asset and the MeshRenderer,
// TrailRenderer and DirectionalLight components, with their authored fields.
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds Material, MeshRenderer, TrailRenderer and DirectionalLight to `registry`.
void RegisterRenderTypes(ComponentRegistry& registry);

} // namespace Engine
