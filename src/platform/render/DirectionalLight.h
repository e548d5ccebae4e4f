#pragma once
// The scene's sun: light travelling along its object's forward axis (+z), in a colour and strength.
// The renderer lights every mesh with the first enabled light it finds (scenes in load order, objects
// depth first) plus the ambient term of its settings; without one it uses the light of its settings.
// Limitations: one light; no shadows.
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"

namespace Engine {

class DirectionalLight : public Component {
public:
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f}; // alpha unused
    float Intensity = 0.8f;
};

} // namespace Engine
