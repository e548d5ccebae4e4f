#pragma once
// Draws a procedural Model (Model.h) at its object's world placement, part by part, as instances of
// the built-in meshes. Parts marked Tint take the renderer's material colour, so material swaps
// (frozen, dead) recolour the figure. When the renderer knows an animator, its limbs move with what
// the animator plays: the state names listed in WalkStates, CarryStates, ClimbStates, StrikeStates,
// DrawStates and CheerStates (space-separated) choose the gait, and the state's normalised time drives
// it (so a run-speed parameter speeds the stride up too); any other state stands idle.
// Unscaled places the model by the object's world position and rotation and sizes it by Scale alone,
// ignoring the scales of the object and its parents, so that a model can sit on an object whose scale
// sizes a collider or a primitive.
// The shadow is a dark disc lying flat at the feet (cheap on software GL, unlike a shadow map).
// Limitations: the pose is worked out from the animator when drawn (nothing is stored); limbs swing
// about the model's x axis; the bounds are the rest pose's, grown to hold a swinging limb.
#include <array>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/render/Model.h"
#include "platform/render/Renderable.h"
#include "platform/scene/Ref.h"

namespace Engine {

// What a figure's limbs are doing.
enum class Gait { Idle, Walk, Carry, Climb, Strike, Draw, Cheer };

// Swing angles in degrees about the model's x axis, by Limb (negative: the lower end of an arm or
// leg moves forward, towards +z).
using LimbAngles = std::array<float, 6>;

class ModelRenderer : public Renderable {
public:
    std::shared_ptr<Engine::Model> Model;
    bool Unscaled = false;
    // The model's size when Unscaled.
    float Scale = 1.0f;
    // A soft round shadow on the ground under the model: its diameter in model units (0: none) and
    // where the model touches the ground, in model space (the feet).
    float Shadow = 0.0f;
    glm::vec3 ShadowOffset{0.0f};
    Ref<Engine::Animator> Animator;
    std::string WalkStates, CarryStates, ClimbStates, StrikeStates, DrawStates, CheerStates;

    // The limb angles of `gait` at `phase` (0..1 through one cycle, or through a strike or a draw).
    static LimbAngles Pose(Gait gait, float phase);
    // The gait and phase the animator shows now (Idle at 0 without an animator).
    Gait GetGait(float& phase) const;
    // Model space to world space.
    glm::mat4 GetModelToWorld() const;
    // Copy `copy` of `part` in model space, posed by `angles`.
    static glm::mat4 PosedPartMatrix(const ModelPart& part, int copy, const LimbAngles& angles);

    Bounds GetBounds() const override;
};

} // namespace Engine
