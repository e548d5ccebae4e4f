#pragma once
// A procedural model: a content asset that describes a figure or a building as a list of parts, each a
// built-in primitive mesh (PrimitiveMesh.h) with its placement and colour in the model's own space.
// `{"kind": "asset", "type": "Model", "Parts": [{"Mesh": "Box", "Position": [0, 1, 0], "Scale": [1, 2,
// 1], "Color": [0.5, 0.4, 0.3]}, ...]}`. A part may be repeated along a spacing (battlements, stone
// courses, fence posts), may take its colour from the renderer's material (Tint, so that frozen and dead
// materials still show), and may be a limb that the renderer swings around its pivot when the
// object's animator walks, climbs, strikes, draws or cheers (ModelRenderer.h).
// Limitations: primitive meshes only; limbs swing about the model's x axis only.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/Asset.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Bounds.h"

namespace Engine {

// What a part does when its renderer poses the model.
enum class Limb { None, LeftArm, RightArm, LeftLeg, RightLeg, Torso };

struct ModelPart {
    std::string Name;
    PrimitiveType Mesh = PrimitiveType::Box;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    glm::vec4 Color{1.0f};
    // Drawn in the renderer's material colour instead of Color (multiplied by Color).
    bool Tint = false;
    // The surface pattern (Material::Texture); a tinted part without one takes the material's.
    float Texture = 0.0f;
    Limb Role = Limb::None;
    // The point (model space) a limb swings around: a shoulder, a hip.
    glm::vec3 Pivot{0.0f};
    // Copies of the part, each Spacing further on (1: the part alone).
    int Repeat = 1;
    glm::vec3 Spacing{0.0f};
};

class Model : public Asset {
public:
    std::vector<ModelPart> Parts;

    // The placement of copy `copy` of `part` in model space, before any limb pose.
    static glm::mat4 PartMatrix(const ModelPart& part, int copy);
    // The box around every part (every copy) at rest, in model space.
    Bounds GetLocalBounds() const;
    // Instances drawn for the whole model (copies counted).
    int GetInstanceCount() const;
};

} // namespace Engine
