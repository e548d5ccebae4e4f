/*
 * Turns an animator's current state into limb angles and places a model's parts with them. GetGait
 * derives a gait and a phase from the state's name and time, Pose turns these into one angle per
 * Limb, PosedPartMatrix swings a part by its angle, and GetModelToWorld gives the step from there
 * to the world. GetBounds leaves the animator out and enlarges the rest-pose box instead.
 */
#include "platform/render/ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

// True when `name` is one of the space-separated words of `list`.
bool Lists(std::string_view list, std::string_view name) {
    std::size_t at = 0;
    while (at < list.size()) {
        // After the last word find gives npos, which min cuts to the list's end; `at` then passes
        // the end and the loop stops.
        const std::size_t end = std::min(list.find(' ', at), list.size());
        // Whole words match, so "Run" is not found in "RunFast". Two spaces in a row yield an
        // empty word, which an empty name must not match.
        if (list.substr(at, end - at) == name && !name.empty()) return true;
        at = end + 1;
    }
    return false;
}

// None takes slot 0, which is why five limbs need six angles.
std::size_t Index(Limb limb) {
    return static_cast<std::size_t>(limb);
}

// Eases from 0 at edge0 to 1 at edge1 and stays clamped outside them; the edges must differ.
// Smooth(0, 0.4, 0.1) has t = 0.25 and gives about 0.16.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

LimbAngles ModelRenderer::Pose(Gait gait, float phase) {
    const float wave = std::sin(2.0f * std::numbers::pi_v<float> * phase);
    // All angles start at 0, so a gait sets just the limbs it moves.
    LimbAngles a{};
    auto& leftArm = a[Index(Limb::LeftArm)];
    auto& rightArm = a[Index(Limb::RightArm)];
    auto& leftLeg = a[Index(Limb::LeftLeg)];
    auto& rightLeg = a[Index(Limb::RightLeg)];
    auto& torso = a[Index(Limb::Torso)];
    switch (gait) {
    case Gait::Idle:
        leftArm = -4.0f * wave;
        rightArm = 4.0f * wave;
        break;
    case Gait::Walk:
        // Each arm swings against the leg on its side: at phase 0.25 wave is 1, giving the left
        // leg 32 and the left arm -28.
        leftLeg = 32.0f * wave;
        rightLeg = -32.0f * wave;
        leftArm = -28.0f * wave;
        rightArm = 28.0f * wave;
        torso = -6.0f;
        break;
    case Gait::Carry: // both arms up and forward, holding the ladder over the head
        leftLeg = 26.0f * wave;
        rightLeg = -26.0f * wave;
        leftArm = -150.0f + 6.0f * wave;
        rightArm = -150.0f - 6.0f * wave;
        break;
    case Gait::Climb: // hand over hand, knees up in turn
        leftArm = -150.0f + 30.0f * wave;
        rightArm = -150.0f - 30.0f * wave;
        leftLeg = -35.0f - 25.0f * wave;
        rightLeg = -35.0f + 25.0f * wave;
        break;
    case Gait::Strike: { // wind up over the head, then swing down at the hit moment
        const float raise = Smooth(0.0f, 0.4f, phase);
        const float swing = Smooth(0.45f, 0.6f, phase);
        const float recover = Smooth(0.75f, 1.0f, phase);
        // At phase 0.4 the arm is at -170, from 0.6 to 0.75 at -20 (-170 + 150), and at 1 recover
        // has brought it back to 0.
        rightArm = (-170.0f * raise + 150.0f * swing) * (1.0f - recover);
        leftArm = -30.0f * (1.0f - recover);
        torso = (8.0f * raise - 20.0f * swing) * (1.0f - recover);
        break;
    }
    case Gait::Draw: { // bow arm held out, string hand pulled back, then let go
        // Reaches 1 at phase 0.6, holds until 0.7 and is 0 again from 0.8, taking the right arm
        // from -90 to -50 and back.
        const float pull = Smooth(0.0f, 0.6f, phase) * (1.0f - Smooth(0.7f, 0.8f, phase));
        leftArm = -90.0f;
        rightArm = -90.0f + 40.0f * pull;
        break;
    }
    case Gait::Cheer:
        leftArm = -165.0f + 15.0f * wave;
        rightArm = -165.0f - 15.0f * wave;
        leftLeg = 0.0f;
        break;
    }
    return a;
}

Gait ModelRenderer::GetGait(float& phase) const {
    phase = 0.0f;
    const Engine::Animator* animator = Animator.Get();
    if (!animator || !animator->Controller) return Gait::Idle;
    const AnimatorStateInfo state = animator->GetCurrentStateInfo();
    const float t = state.NormalizedTime;
    // A looping state keeps the fraction (2.25 gives 0.25); a one-shot state holds its end pose
    // once its time passes 1.
    phase = state.Loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    // The order matters for a name in several lists: the first match wins.
    if (Lists(WalkStates, state.Name)) return Gait::Walk;
    if (Lists(CarryStates, state.Name)) return Gait::Carry;
    if (Lists(ClimbStates, state.Name)) return Gait::Climb;
    if (Lists(StrikeStates, state.Name)) return Gait::Strike;
    if (Lists(DrawStates, state.Name)) return Gait::Draw;
    if (Lists(CheerStates, state.Name)) return Gait::Cheer;
    return Gait::Idle;
}

glm::mat4 ModelRenderer::GetModelToWorld() const {
    const Transform& transform = GetTransform();
    if (!Unscaled) return transform.GetLocalToWorldMatrix();
    return glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation()) *
           glm::scale(glm::mat4(1.0f), glm::vec3(Scale));
}

glm::mat4 ModelRenderer::PosedPartMatrix(const ModelPart& part, int copy, const LimbAngles& angles) {
    const glm::mat4 rest = Model::PartMatrix(part, copy);
    if (part.Role == Limb::None) return rest;
    const float angle = angles[Index(part.Role)];
    if (angle == 0.0f) return rest;
    // Moves the pivot to the origin, turns, and moves it back, so the pivot stays put. With the
    // pivot at y 1.5 and an angle of -90, a point 1 below it ends at y 1.5, z 1. All copies of a
    // part share this one pivot.
    const glm::mat4 swing = glm::translate(glm::mat4(1.0f), part.Pivot) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(1.0f, 0.0f, 0.0f)) *
                            glm::translate(glm::mat4(1.0f), -part.Pivot);
    return swing * rest;
}

Bounds ModelRenderer::GetBounds() const {
    // Without a model the bounds shrink to the object's position.
    if (!Model) return {GetTransform().GetPosition(), glm::vec3(0.0f)};
    Bounds local = Model->GetLocalBounds();
    // Raised arms reach above the head and swinging legs in front of the body.
    const bool posed = std::any_of(Model->Parts.begin(), Model->Parts.end(),
                                   [](const ModelPart& part) { return part.Role != Limb::None; });
    // Grown in model space, so the margin scales with the model: extents (0.5, 1, 0.3) become (1,
    // 1.5, 0.8).
    if (posed) local.Extents += glm::vec3(std::max({local.Extents.x, local.Extents.y, local.Extents.z}) * 0.5f);
    return local.Transformed(GetModelToWorld());
}

} // namespace Engine
