/*
 * Tells the content registry how each animation type is built from content. The controller is
 * described as a document in two steps, a reader that yields a definition and a factory that turns
 * it into the shared object. The components are described as chains of field entries, each tying a
 * quoted content name to a member pointer, with a default and, for some numbers, bounds.
 */
#include "platform/anim/Registration.h"

#include <limits>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllerReader.h"
#include "platform/anim/EventCounter.h"
#include "platform/anim/ParticleBurstReader.h"
#include "platform/anim/ParticleSystem.h"

namespace Engine {

void RegisterAnimTypes(ComponentRegistry& registry) {
    // Serves as the upper bound where only the lower one matters; it is the largest finite float,
    // so infinity still lies outside the range.
    constexpr float FloatMax = std::numeric_limits<float>::max();
    // Problems are collected in `errors` by the reader; the factory is handed a parsed definition
    // and has no way to report any.
    registry.AssetDocument<AnimatorController, AnimatorControllerDefinition>(
        "AnimatorController", std::string(AnimatorDocumentKind),
        [](ObjectReader& root, ContentErrors& errors) { return ReadAnimatorController(root, errors); },
        [](const AnimatorControllerDefinition& definition) {
            return std::make_shared<AnimatorController>(definition);
        });
    registry.Component<Animator>("Animator")
        .AssetRef("Controller", &Animator::Controller)
        .Float("Speed", &Animator::Speed, 1.0f, 0.0f);

    // A default-constructed system supplies the defaults below, so the member initialisers stay
    // their one source: changing RateOverTime from 10 there changes the registered default as
    // well.
    const ParticleSystem defaults;
    registry.Component<ParticleSystem>("ParticleSystem")
        .Float("Duration", &ParticleSystem::Duration, defaults.Duration, 0.001f, FloatMax)
        .Bool("Loop", &ParticleSystem::Loop, defaults.Loop)
        .Bool("PlayOnAwake", &ParticleSystem::PlayOnAwake, defaults.PlayOnAwake)
        .Vec2("StartLifetime", &ParticleSystem::StartLifetime, defaults.StartLifetime)
        .Vec2("StartSpeed", &ParticleSystem::StartSpeed, defaults.StartSpeed)
        .Vec2("StartSize", &ParticleSystem::StartSize, defaults.StartSize)
        .Color("StartColor", &ParticleSystem::StartColor, defaults.StartColor)
        .Float("RateOverTime", &ParticleSystem::RateOverTime, defaults.RateOverTime, 0.0f, FloatMax)
        .Custom<std::vector<ParticleBurst>>("Bursts", &ParticleSystem::Bursts, "bursts", &ReadParticleBursts)
        .Int("MaxParticles", &ParticleSystem::MaxParticles, defaults.MaxParticles, 0, 100000)
        .Float("GravityModifier", &ParticleSystem::GravityModifier, defaults.GravityModifier)
        .Enum("Shape", &ParticleSystem::Shape,
              {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}}, defaults.Shape)
        .Float("ShapeAngle", &ParticleSystem::ShapeAngle, defaults.ShapeAngle, 0.0f, 89.0f)
        .Float("ShapeRadius", &ParticleSystem::ShapeRadius, defaults.ShapeRadius, 0.0f, FloatMax)
        .Bool("UseAutoRandomSeed", &ParticleSystem::UseAutoRandomSeed, defaults.UseAutoRandomSeed)
        .Int("RandomSeed", &ParticleSystem::RandomSeed, defaults.RandomSeed);

    registry.Component<EventCounter>("EventCounter");
}

} // namespace Engine
