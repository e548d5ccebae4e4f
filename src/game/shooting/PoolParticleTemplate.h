#pragma once
// The entity template of a pooled particle effect: spawning gives the entity its particle system
// (Particle) and the tag of its kind. A new effect is in use (no InPoolTag) until its particle system
// reports its stop to PoolParticleEvent.
#include "game/shooting/Components.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "view/ViewElement.h"

namespace Modules::RP::Shooting::EntityTemplate {

class PoolParticleTemplate : public ViewHub::ViewElement {
public:
    Components::ParticleType _particleType = Components::ParticleType::Hit; // the pool it belongs to
    Engine::Ref<Engine::ParticleSystem> _particleSystem;                    // the effect's particles

protected:
    // Base spawn, then Particle and the kind's tag (HitParticleTag, ExplosionParticleTag or
    // FrostParticleTag; an unknown kind is logged and gets none).
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::Shooting::EntityTemplate
