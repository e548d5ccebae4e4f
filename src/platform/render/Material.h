#pragma once
// A flat-colour material: the colour a renderer draws its mesh (or trail) with, lit by the scene's
// directional light and ambient term. Materials are content assets (`{"kind": "asset", "type":
// "Material", "Color": [r, g, b, a]}`), shared by every renderer that names them; swapping a
// renderer's material (frozen, dead) changes what is drawn from the next frame on.
// Alpha below 1 draws the mesh see-through (blended, after the opaque meshes).
// Limitations: no image textures; the pattern is the only shading option.
#include <glm/vec4.hpp>

#include "platform/content/Asset.h"

namespace Engine {

class Material : public Asset {
public:
    Material() = default;
    explicit Material(glm::vec4 color) : Color(color) {}

    // Red, green, blue and alpha, each 0..1.
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    // A pattern drawn into the colour by world position, as strong as its size (0: plain): positive
    // values give mottled patches and grain (grass, sand, snow, roads), negative ones stone blocks
    // with darker joints (walls).
    float Texture = 0.0f;
};

} // namespace Engine
