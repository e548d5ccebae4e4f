#pragma once
// A scene component that emits and simulates simple particles: billboards with a position, a
// velocity, an age, a size and a colour, kept in one pooled array the renderer reads. A playing
// system runs for Duration seconds (starting over when it loops), emitting RateOverTime particles a
// second plus its bursts from its shape at the object's world position; particles live in world
// space, fall with GravityModifier × 9.81 m/s² and die at the end of their lifetime.
// Stopping: a non-looping system stops emitting at the end of its duration; Stop stops any system.
// Once emission has ended and the last particle has died, the system reports the stop, at the end of
// the step in which that happened (after Stop: at the earliest in the next step):
// OnParticleSystemStopped on every component of its object. A looping system that keeps playing
// never reports.
// Randomness: each Play seeds the system's own generator, from the engine's shared Random unless
// UseAutoRandomSeed is false (then from RandomSeed), so a run is the same for the same seed.
// Switching the component or its object off stops and clears the system without a report; with
// PlayOnAwake it starts again whenever it is switched on.
// Limitations: no child systems, sub-emitters, curves over lifetime, collisions or local simulation
// space; the transform's scale is ignored.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Random.h"

namespace Engine {

struct Particle {
    glm::vec3 Position{0.0f}; // world space
    glm::vec3 Velocity{0.0f}; // metres per second
    float Age = 0.0f;         // seconds since birth
    float Lifetime = 1.0f;    // seconds it lives
    float Size = 1.0f;        // billboard edge, metres
    glm::vec4 Color{1.0f};
};

// A number of particles emitted at once, at a time of each cycle.
struct ParticleBurst {
    float Time = 0.0f; // seconds after the cycle's start, in [0, Duration)
    int Count = 1;
};

enum class ParticleShape {
    Sphere, // anywhere in a ball of ShapeRadius, flying outwards
    Cone,   // from a disc of ShapeRadius facing local +z, spreading up to ShapeAngle from +z
};

enum class ParticleStopBehavior {
    StopEmitting,         // live particles play out; the stop is reported after the last dies
    StopEmittingAndClear, // particles vanish; the stop is reported at once
};

class ParticleSystem : public Component {
public:
    float Duration = 5.0f; // seconds of one cycle
    bool Loop = true;
    bool PlayOnAwake = true;
    glm::vec2 StartLifetime{5.0f, 5.0f}; // seconds, drawn uniformly in [x, y]
    glm::vec2 StartSpeed{5.0f, 5.0f};    // metres per second, in [x, y]
    glm::vec2 StartSize{1.0f, 1.0f};     // metres, in [x, y]
    glm::vec4 StartColor{1.0f};
    float RateOverTime = 10.0f; // particles per second while emitting
    std::vector<ParticleBurst> Bursts;
    int MaxParticles = 1000; // emission pauses while this many live
    float GravityModifier = 0.0f;
    ParticleShape Shape = ParticleShape::Cone;
    float ShapeAngle = 25.0f; // degrees
    float ShapeRadius = 1.0f;
    bool UseAutoRandomSeed = true;
    uint32_t RandomSeed = 0;

    ~ParticleSystem() override;

    // Starts a cycle from time 0 unless already playing (live particles of an earlier run stay).
    void Play();
    // Stops emitting; does nothing on a system that is not playing (except clearing, when asked).
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle at once.
    void Clear();
    // True while emitting (from Play until the end of a non-looping cycle or Stop).
    bool IsPlaying() const { return _playing; }
    // True while playing or while particles live.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    // Seconds into the current cycle.
    float GetTime() const { return static_cast<float>(_time); }
    int GetParticleCount() const { return static_cast<int>(_particles.size()); }
    // The live particles (order changes as particles die).
    std::span<const Particle> GetParticles() const { return _particles; }

    // Moves the system on by `deltaTime` seconds and reports a stop that became due. Does nothing while
    // the component or its object is off. The driver calls this once per frame.
    void Simulate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    // Emits what the cycle stretch [from, to) owes: its share of the rate and the bursts in it.
    void EmitBetween(double from, double to);
    float Draw(glm::vec2 range);
    void ReportStop();

    std::vector<Particle> _particles;
    RandomGenerator _random;
    double _time = 0.0;
    double _emitDebt = 0.0; // fractional particles owed by the rate
    bool _playing = false;
    bool _stopPending = false;
    int _activeSlot = -1;
};

} // namespace Engine
