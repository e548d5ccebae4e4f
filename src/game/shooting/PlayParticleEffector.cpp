/*
 * Turns play requests into placed, running particle effects. For each signal, Run picks the filter
 * of idle effects of that kind, looks up the kind's template and asks GetParticle for an entity,
 * which is a reused one if possible and a new instance otherwise. It then sets the pose under the
 * request's transform before detaching and starting the particles. InPoolTag carries the pool
 * state: removing it here claims an effect, and PoolParticleEvent adds it again when the particles
 * stop.
 */
#include "game/shooting/PlayParticleEffector.h"

#include "feedback/Misc.h"
#include "game/shooting/PoolParticleTemplate.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "view/SceneView.h"

namespace Modules::RP::Shooting::Systems {

using Components::ParticleType;

namespace {

const char* KindName(ParticleType type) {
    switch (type) {
    case ParticleType::Hit:
        return "Hit";
    case ParticleType::Explosion:
        return "Explosion";
    case ParticleType::Frost:
        return "Frost";
    }
    return "unknown";
}

} // namespace

// The flag belongs to the kind, not to the message, so the first problem reported for a kind
// silences later ones of that kind. A value outside the array, such as 3, has no flag and is
// logged on each call.
void PlayParticleEffector::ReportOnce(ParticleType type, const std::string& message) {
    const auto index = static_cast<std::size_t>(type);
    if (index < _reported.size()) {
        if (_reported[index]) return;
        _reported[index] = true;
    }
    Engine::Log::Error("PlayParticleEffector: " + message);
}

const Engine::TemplateRef* PlayParticleEffector::TemplateOf(ParticleType type) {
    const Engine::TemplateRef* source = nullptr;
    if (_templates) {
        switch (type) {
        case ParticleType::Hit:
            source = &_templates->OnHit;
            break;
        case ParticleType::Explosion:
            source = &_templates->OnExplosion;
            break;
        case ParticleType::Frost:
            source = &_templates->OnFrost;
            break;
        }
    }
    if (!source || source->IsNull()) {
        ReportOnce(type, std::string("no ") + KindName(type) +
                             " effect template is set; those effects are skipped");
        return nullptr;
    }
    return source;
}

int PlayParticleEffector::GetParticle(Ecs::EntityFilter& pool, const Engine::TemplateRef& source,
                                      Engine::Transform& tempParent) {
    Engine::SceneObject* parent = tempParent.GetSceneObject();
    // First is asked again on each pass because both branches change the filter: a dead entity is
    // deleted, a live one loses its tag. A negative result means that no idle effect is left.
    for (int idle = pool.First(); idle >= 0; idle = pool.First()) {
        Engine::SceneObject* object = _world->Get<ViewHub::SceneView>(idle).SceneObject.Get();
        if (!object) {
            _world->DelEntity(idle); // its object went with an unloaded scene; the pool forgets it
            continue;
        }
        object->SetParent(parent, true);
        // Without the tag the effect leaves the idle filter, so a second request in the same frame
        // gets a different one.
        _world->Del<Components::InPoolTag>(idle);
        return idle;
    }
    // Reached once the idle effects are used up. An empty source ends here with -1, which the
    // caller takes as a dropped request.
    if (!parent || !source.Get()) return -1;
    Engine::SceneObject* copy = Engine::Instantiate(parent->GetManager(), *source.Get(), parent);
    if (!copy) return -1; // Instantiate logged why
    auto* element = copy->GetComponent<EntityTemplate::PoolParticleTemplate>();
    if (!element) {
        Engine::Log::Error("PlayParticleEffector: the effect template \"" + source.GetAddress() +
                           "\" has no PoolParticleTemplate on its root; the effect is skipped");
        // The copy already hangs under the request's point, so it is removed rather than left
        // there with no entity to manage it.
        Engine::Destroy(*copy);
        return -1;
    }
    // The entity is created after the template check, so a failed instantiation leaves no empty
    // entity behind. Spawn then adds Particle and the kind's tag through OnSpawn.
    const int effect = _world->NewEntity();
    element->Spawn(effect, *_world);
    return effect;
}

// Reads the signals without deleting them. Each request is handled on its own, so one that cannot
// be served does not stop those after it.
void PlayParticleEffector::Run(Ecs::Systems&) {
    for (int request : _signals) {
        const Components::PlayParticleSignal signal = _signals.Get<Components::PlayParticleSignal>(request);
        const ParticleType type = signal.ParticleType;
        Ecs::EntityFilter* pool = nullptr;
        switch (type) {
        case ParticleType::Hit:
            pool = _hitPool.Value;
            break;
        case ParticleType::Explosion:
            pool = _explosionPool.Value;
            break;
        case ParticleType::Frost:
            pool = _frostPool.Value;
            break;
        }
        if (!pool) {
            Engine::Log::Error("PlayParticleEffector: unknown effect kind " +
                               std::to_string(static_cast<int>(type)) + "; skipped");
            continue;
        }
        Engine::Transform* parent = signal.TempParent.Get();
        if (!parent) {
            ReportOnce(type, std::string("a ") + KindName(type) +
                                 " effect was requested without a point (BulletAnimations' effect point "
                                 "missing or destroyed); skipped");
            continue;
        }
        const Engine::TemplateRef* source = TemplateOf(type);
        // A missing template alone does not drop the request, because an idle effect can still
        // serve it. With no template and an empty pool there is nothing to play.
        if (!source && pool->Count() == 0) continue;
        // Stands in for the missing template, since GetParticle takes a reference. It matters when
        // the idle effects all turn out to have lost their objects.
        static const Engine::TemplateRef none;
        const int effect = GetParticle(*pool, source ? *source : none, *parent);
        if (effect < 0) continue;
        Engine::ParticleSystem* particles = _world->Get<Components::Particle>(effect).ParticleSystem.Get();
        if (!particles) continue;
        Engine::Transform& transform = particles->GetTransform();
        // Clears the offset left from an earlier use, so the lift below does not add up when an
        // effect is reused.
        transform.SetLocalPosition(glm::vec3(0.0f));
        switch (type) {
        case ParticleType::Hit:
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            // The lift is added in world space, so it goes straight up even if the point is
            // rotated: a point at (2, 0, 5) puts the effect at (2, 1, 5).
            transform.SetPosition(transform.GetPosition() + glm::vec3(0.0f, EffectLift, 0.0f));
            break;
        case ParticleType::Explosion:
            break; // rotation kept
        case ParticleType::Frost:
            transform.SetLocalRotation(Engine::Euler({FrostTilt, 0.0f, 0.0f}));
            transform.SetPosition(transform.GetPosition() + glm::vec3(0.0f, EffectLift, 0.0f));
            break;
        }
        // Comes last because the local position and rotation above are relative to the point,
        // which stops being the parent here.
        Misc::DetachAndPlay(particles);
    }
}

} // namespace Modules::RP::Shooting::Systems
