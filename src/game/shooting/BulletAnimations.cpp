/*
 * Switches an arrow's trail and turns its impacts into particle requests. EntityInit publishes
 * this object through the arrow's component, which is how the pooling and hit systems reach it,
 * and keeps the world that receives the requests. OnSpawn and OnLand form a pair keyed to the
 * trail: the first schedules a switch-on, the second cancels it.
 */
#include "game/shooting/BulletAnimations.h"

#include "platform/tween/TweenManager.h"

namespace Modules::RP::Shooting::ViewComponents {

void BulletAnimations::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    ecsWorld.Get<Components::BulletAnimations>(ecsEntity).Animations = this;
    _world = &ecsWorld;
}

void BulletAnimations::OnSpawn() {
    Engine::TrailRenderer* trail = _flyTrail.Get();
    if (!trail) return;
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) {
        trail->enabled = true;
        return;
    }
    // Targeted at the trail, so pooling the arrow early can cancel it.
    const Engine::Ref<Engine::TrailRenderer> handle = _flyTrail;
    const auto switchOn = [handle] {
        // The handle is resolved again when the delay ends, so a trail destroyed in the meantime
        // is skipped.
        if (Engine::TrailRenderer* t = handle.Get()) t->enabled = true;
    };
    tweens->DelayedCall(TrailDelay, switchOn, /*unscaledTime=*/true).SetTarget(*trail);
}

void BulletAnimations::OnLand() {
    Engine::TrailRenderer* trail = _flyTrail.Get();
    if (!trail) return;
    if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) tweens->Kill(*trail);
    trail->enabled = false;
}

void BulletAnimations::OnHitted() {
    RequestParticle(Components::ParticleType::Hit, _hitted);
}

void BulletAnimations::OnExplosion() {
    RequestParticle(Components::ParticleType::Explosion, _explosion);
}

void BulletAnimations::OnFrost() {
    RequestParticle(Components::ParticleType::Frost, _hitted);
}

void BulletAnimations::RequestParticle(Components::ParticleType type,
                                       const Engine::Ref<Engine::Transform>& at) {
    if (!_world) return;
    // Each request gets an entity of its own, so several effects asked for in one frame do not
    // overwrite each other.
    auto& signal = _world->Get<Components::PlayParticleSignal>(_world->NewEntity());
    signal.ParticleType = type;
    signal.TempParent = at;
}

} // namespace Modules::RP::Shooting::ViewComponents
