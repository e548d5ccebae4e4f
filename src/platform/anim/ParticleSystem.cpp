/*
 * Emits and moves particles. Each Simulate step first ages and moves the living ones, then emits
 * for the time that passed, and finally tells the object's components once a stopped system has
 * run empty. Play and Stop set the flags that the next step acts on, so a stop is reported from
 * Simulate and not from Stop itself.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/ActiveList.h"
#include "platform/scene/SceneObject.h"

namespace Engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr double kMinDuration = 0.001; // seconds; keeps a looping cycle from wrapping forever
constexpr int kMaxCyclesPerStep = 100; // a longer step skips the emission of further cycles
constexpr int kParticleLimit = 100000; // MaxParticles beyond this counts as this

int Capacity(int maxParticles) {
    return std::clamp(maxParticles, 0, kParticleLimit);
}

} // namespace

ParticleSystem::~ParticleSystem() {
    Detail::ActiveList<ParticleSystem>::Instance().Remove(_activeSlot);
}

void ParticleSystem::OnEnable() {
    Detail::ActiveList<ParticleSystem>::Instance().Add(*this, _activeSlot);
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Detail::ActiveList<ParticleSystem>::Instance().Remove(_activeSlot);
    // Dropping the pending stop along with the particles means that disabling the system reports
    // no stop.
    _playing = false;
    _stopPending = false;
    _particles.clear();
}

void ParticleSystem::Play() {
    // Does nothing while playing. After a stop it starts the cycle again, keeps particles still
    // alive and cancels a stop not yet reported.
    if (_playing) return;
    _playing = true;
    _stopPending = false;
    _time = 0.0;
    _emitDebt = 0.0;
    _random.Seed(UseAutoRandomSeed ? Random::Cosmetic().NextUInt() : RandomSeed);
    _particles.reserve(static_cast<std::size_t>(Capacity(MaxParticles)));
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
    if (!_playing) return;
    _playing = false;
    _stopPending = true;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// Accepts the two ends in either order, so (5, 2) draws from 2 to 5.
float ParticleSystem::Draw(glm::vec2 range) {
    return _random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

void ParticleSystem::Emit(int count) {
    const std::size_t capacity = static_cast<std::size_t>(Capacity(MaxParticles));
    const glm::vec3 origin = GetTransform().GetPosition();
    const glm::quat rotation = GetTransform().GetRotation();
    for (int i = 0; i < count && _particles.size() < capacity; ++i) {
        Particle particle;
        glm::vec3 offset(0.0f);
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        if (Shape == ParticleShape::Sphere) {
            // Picks points in a cube until one lies in the unit ball, which makes all directions
            // equally likely. Tiny vectors are passed over because dividing by their length is
            // unreliable; after 16 misses the direction stays +Z.
            for (int tries = 0; tries < 16; ++tries) {
                const glm::vec3 v(_random.Value() * 2.0f - 1.0f, _random.Value() * 2.0f - 1.0f,
                                  _random.Value() * 2.0f - 1.0f);
                const float length2 = glm::dot(v, v);
                if (length2 > 1e-6f && length2 <= 1.0f) {
                    direction = v / std::sqrt(length2);
                    break;
                }
            }
            // The cube root spreads particles evenly through the volume: half the radius holds an
            // eighth of the ball, and a draw of 0.125 gives just 0.5.
            offset = direction * (ShapeRadius * std::cbrt(_random.Value()));
        } else {
            const glm::vec2 disc = _random.InsideUnitCircle();
            // The same disc point sets both place and tilt, so particles at the centre go straight
            // and those at the rim lean most. At 45 degrees the tangent is 1, and rim point (1, 0)
            // heads along (1, 0, 1). The clamp to 89 keeps the tangent finite.
            const float spread = std::tan(glm::radians(std::clamp(ShapeAngle, 0.0f, 89.0f)));
            offset = rotation * glm::vec3(disc * ShapeRadius, 0.0f);
            direction = rotation * glm::normalize(glm::vec3(disc * spread, 1.0f));
        }
        // The origin is added once at birth, so moving the object later does not carry along
        // particles already out.
        particle.Position = origin + offset;
        particle.Lifetime = Draw(StartLifetime);
        particle.Velocity = direction * Draw(StartSpeed);
        particle.Size = Draw(StartSize);
        particle.Color = StartColor;
        if (particle.Lifetime > 0.0f) _particles.push_back(particle);
    }
}

void ParticleSystem::EmitBetween(double from, double to) {
    // The fraction is carried over so that low rates still emit. At 10 per second and steps of
    // 0.25 s, the debt is 2.5, which emits 2 and keeps 0.5; the next step reaches 3 and emits 3.
    _emitDebt += std::max(0.0, static_cast<double>(RateOverTime)) * (to - from);
    const double whole = std::floor(_emitDebt);
    _emitDebt -= whole;
    // Capped before the cast, because converting a double too large for an int is undefined.
    Emit(static_cast<int>(std::min(whole, static_cast<double>(kParticleLimit))));
    for (const ParticleBurst& burst : Bursts) {
        // The start counts and the end does not, so a burst on the border of two steps fires once.
        if (burst.Time >= from && burst.Time < to) Emit(burst.Count);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!IsActiveAndEnabled()) return;
    const float dt = deltaTime > 0.0f ? deltaTime : 0.0f;
    const float fall = -kGravity * GravityModifier * dt;
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.Age += dt;
        if (particle.Age >= particle.Lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the moved particle has not been aged yet.
            particle = _particles.back();
            _particles.pop_back();
            continue;
        }
        particle.Velocity.y += fall;
        particle.Position += particle.Velocity * dt;
        ++i;
    }
    if (_playing) {
        const double duration = std::max(kMinDuration, static_cast<double>(Duration));
        double remaining = dt;
        for (int cycles = 0;; ++cycles) {
            // A step may cross several cycles. With a looping Duration of 1, _time 0.75 and a step
            // of 0.5, it emits for 0.75 to 1, then for 0 to 0.25.
            const double end = _time + remaining;
            if (end < duration) {
                EmitBetween(_time, end);
                _time = end;
                break;
            }
            EmitBetween(_time, duration);
            remaining = end - duration;
            if (!Loop) {
                _time = duration;
                _playing = false;
                _stopPending = true;
                break;
            }
            _time = 0.0;
            if (cycles + 1 >= kMaxCyclesPerStep) break;
        }
    }
    if (_stopPending && _particles.empty()) {
        _stopPending = false;
        ReportStop();
    }
}

void ParticleSystem::ReportStop() {
    SceneObject& object = GetSceneObject();
    // The handle is taken before the first callback, since a callback may destroy the object and
    // leave the reference dangling. The loop uses only locals, and Simulate touches no member
    // after this call.
    const ObjectHandle alive(object);
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        {
            CallbackScope scope(object);
            component.OnParticleSystemStopped();
        }
        if (!alive.IsAlive()) return;
    }
}

} // namespace Engine
