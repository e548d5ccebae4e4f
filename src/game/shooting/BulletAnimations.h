#pragma once
// View component of the arrow: its flight trail and the particle requests of its impacts. A reused
// arrow switches its trail on 0.1 s after launch (a fresh one keeps its trail as authored); pooling
// switches it off at once. Hits, explosions and frost request effects from the particle pool as
// PlayParticleSignal entities.
// Limitations: the delayed trail switch needs the running tween manager; without one the trail is
// switched on at once. Missing authored parts (trail, effect points) are skipped: a request without a
// point is ignored by the particle pool with a logged error.
#include "game/shooting/Components.h"
#include "platform/ecs/World.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "view/ViewComponent.h"

namespace Modules::RP::Shooting::ViewComponents {

class BulletAnimations : public ViewHub::ViewComponent {
public:
    // Seconds between a reused arrow's launch and its trail switching on.
    static constexpr float TrailDelay = 0.1f;

    Engine::Ref<Engine::Transform> _hitted;       // where hit and frost effects appear
    Engine::Ref<Engine::Transform> _explosion;    // where the explosion effect appears
    Engine::Ref<Engine::TrailRenderer> _flyTrail; // the flight trail

    // Gives the arrow the BulletAnimations component pointing here and remembers the world.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;

    // A pooled arrow is launched again: the trail switches on TrailDelay seconds later.
    void OnSpawn();
    // The arrow goes back to the pool: the trail switches off now (a pending switch-on is cancelled).
    void OnLand();
    // The arrow hit an enemy: a Hit effect at `_hitted`.
    void OnHitted();
    // An explosive arrow hit: an Explosion effect at `_explosion`.
    void OnExplosion();
    // A frost arrow hit: a Frost effect at `_hitted`.
    void OnFrost();

private:
    void RequestParticle(Components::ParticleType type, const Engine::Ref<Engine::Transform>& at);

    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::Shooting::ViewComponents
