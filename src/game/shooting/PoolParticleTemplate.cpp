/*
 * Makes a spawned effect object usable by the pool: base setup, then its particle system and the
 * tag of its kind. PlayParticleEffector's idle filters need that tag together with InPoolTag, so
 * the kind set here decides which requests can reuse the effect.
 */
#include "game/shooting/PoolParticleTemplate.h"

#include <string>

#include "platform/services/Log.h"

namespace Modules::RP::Shooting::EntityTemplate {

void PoolParticleTemplate::OnSpawn(int entity, Ecs::World& world) {
    ViewElement::OnSpawn(entity, world);
    world.Get<Components::Particle>(entity).ParticleSystem = _particleSystem;
    switch (_particleType) {
    case Components::ParticleType::Hit:
        world.Get<Components::HitParticleTag>(entity);
        break;
    case Components::ParticleType::Explosion:
        world.Get<Components::ExplosionParticleTag>(entity);
        break;
    case Components::ParticleType::Frost:
        world.Get<Components::FrostParticleTag>(entity);
        break;
    // Without a kind tag no pool filter matches the entity, so it is not handed out again after it
    // stops.
    default:
        Engine::Log::Error("PoolParticleTemplate on '" + GetSceneObject().GetName() +
                           "': unknown _particleType " + std::to_string(static_cast<int>(_particleType)) +
                           "; the effect joins no pool");
    }
}

} // namespace Modules::RP::Shooting::EntityTemplate
