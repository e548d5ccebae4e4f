#pragma once
// Serves every PlayParticleSignal from a pool of effects of its kind: an idle effect (InPoolTag) is
// taken and re-parented under the request's transform, otherwise a new one is instantiated there.
// The effect is placed (a hit one unit above the point, a frost one unit above it tilted 60 degrees
// about x, an explosion exactly at it), detached from the point and played. It returns to its pool
// when its particle system stops (PoolParticleEvent).
// An idle effect whose scene object was destroyed with its scene is dropped from its pool.
// Limitations: a request whose point is gone, an unknown kind, or a kind without a usable template
// is dropped with a logged error. Pools only grow.
#include <array>
#include <memory>
#include <string>

#include "game/shooting/Components.h"
#include "game/shooting/PoolParticlesTemplates.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Modules::RP::Shooting::Systems {

class PlayParticleEffector final : public Ecs::IRunSystem {
public:
    // Height above the request's point at which hit and frost effects appear.
    static constexpr float EffectLift = 1.0f;
    // Tilt of the frost effect about x, degrees.
    static constexpr float FrostTilt = 60.0f;

    // `templates` may be null (logged once per kind when an effect is requested).
    explicit PlayParticleEffector(std::shared_ptr<const PoolParticlesTemplates> templates)
        : _templates(std::move(templates)) {}

    void Inject(Ecs::Injector& in) { in(_world)(_signals)(_hitPool)(_explosionPool)(_frostPool); }
    // Plays every requested effect.
    void Run(Ecs::Systems& systems) override;

    // An effect of the pool's kind under `tempParent`: the first idle one (whose object still exists), else a
    // new instance of `source`; -1 (logged) when none can be had.
    int GetParticle(Ecs::EntityFilter& pool, const Engine::TemplateRef& source,
                    Engine::Transform& tempParent);

private:
    // The template of a kind, or null (reported once per kind).
    const Engine::TemplateRef* TemplateOf(Components::ParticleType type);
    // Reports a problem of one kind once.
    void ReportOnce(Components::ParticleType type, const std::string& message);

    std::shared_ptr<const PoolParticlesTemplates> _templates;
    std::array<bool, 3> _reported{};
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Components::PlayParticleSignal>> _signals;
    Ecs::FilterInject<Ecs::Inc<Components::HitParticleTag, Components::InPoolTag>> _hitPool;
    Ecs::FilterInject<Ecs::Inc<Components::ExplosionParticleTag, Components::InPoolTag>> _explosionPool;
    Ecs::FilterInject<Ecs::Inc<Components::FrostParticleTag, Components::InPoolTag>> _frostPool;
};

} // namespace Modules::RP::Shooting::Systems
