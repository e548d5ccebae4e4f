/*
 * Describes the shooting types to the content registry, pairing each authored name with a type or
 * a member pointer. The order of calls in a chain matters, as Required qualifies the field named
 * just before it. The strings are what content refers to, so renaming a member does not require
 * changing its string, while changing a string affects existing content.
 */
#include "game/shooting/Registration.h"

#include "game/shooting/BulletAnimations.h"
#include "game/shooting/BulletOnTrigger.h"
#include "game/shooting/BulletTemplate.h"
#include "game/shooting/PoolParticleEvent.h"
#include "game/shooting/PoolParticleTemplate.h"
#include "game/shooting/PoolParticlesTemplates.h"

namespace Modules::RP::Shooting {

void RegisterShootingTypes(Engine::ComponentRegistry& registry) {
    using namespace EntityTemplate;
    using namespace ViewComponents;
    using Components::ParticleType;
    registry.Component<BulletTemplate>("BulletTemplate").FieldsOf<ViewHub::ViewElement>();
    registry.Component<BulletOnTrigger>("BulletOnTrigger");
    registry.Component<BulletAnimations>("BulletAnimations")
        .TransformRef("_hitted", &BulletAnimations::_hitted)
        .TransformRef("_explosion", &BulletAnimations::_explosion)
        .ComponentRef<Engine::TrailRenderer>("_flyTrail", &BulletAnimations::_flyTrail);
    // A new kind needs an entry in this name list, and also a tag in OnSpawn and a filter, a
    // template case and a _reported slot in PlayParticleEffector. Hit is the default, as in the
    // member's initializer.
    registry.Component<PoolParticleTemplate>("PoolParticleTemplate")
        .FieldsOf<ViewHub::ViewElement>()
        .Enum("_particleType", &PoolParticleTemplate::_particleType,
              {{"Hit", ParticleType::Hit},
               {"Explosion", ParticleType::Explosion},
               {"Frost", ParticleType::Frost}},
              ParticleType::Hit)
        .ComponentRef<Engine::ParticleSystem>("_particleSystem", &PoolParticleTemplate::_particleSystem)
        .Required();
    registry.Component<PoolParticleEvent>("PoolParticleEvent");
    // One template for each ParticleType value.
    registry.Asset<PoolParticlesTemplates>("PoolParticlesTemplates")
        .Template("OnHit", &PoolParticlesTemplates::OnHit)
        .Required()
        .Template("OnExplosion", &PoolParticlesTemplates::OnExplosion)
        .Required()
        .Template("OnFrost", &PoolParticlesTemplates::OnFrost)
        .Required();
}

} // namespace Modules::RP::Shooting
