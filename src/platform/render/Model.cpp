/*
 * Places the copies of a model's parts in model space and measures the whole. GetLocalBounds grows
 * one box over the placements PartMatrix gives, and a Repeat below 1 counts as 1 both there and in
 * GetInstanceCount.
 */
#include "platform/render/Model.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 Model::PartMatrix(const ModelPart& part, int copy) {
    // Copies step along the model's axes, unaffected by the part's Rotation and Scale: Position.x
    // 1 and Spacing.x 2 put copy 3 at x = 7.
    const glm::vec3 position = part.Position + part.Spacing * static_cast<float>(copy);
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(part.Rotation) *
           glm::scale(glm::mat4(1.0f), part.Scale);
}

Bounds Model::GetLocalBounds() const {
    bool any = false;
    Bounds all;
    for (const ModelPart& part : Parts) {
        const Bounds& mesh = GetPrimitiveMesh(part.Mesh).LocalBounds;
        for (int copy = 0; copy < std::max(part.Repeat, 1); ++copy) {
            const Bounds placed = mesh.Transformed(PartMatrix(part, copy));
            // The first box replaces the default one instead of growing it. A model without parts
            // returns the default Bounds.
            if (!any) {
                all = placed;
                any = true;
            } else {
                all.Encapsulate(placed.GetMin());
                all.Encapsulate(placed.GetMax());
            }
        }
    }
    return all;
}

int Model::GetInstanceCount() const {
    int count = 0;
    for (const ModelPart& part : Parts) count += std::max(part.Repeat, 1);
    return count;
}

} // namespace Engine
