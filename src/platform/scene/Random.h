#pragma once
// Seeded pseudo-random numbers that come out the same on every platform and standard library:
// a PCG32 generator (64-bit state, 32-bit output) with its own mappings to ranges. `Engine::Random`
// is the engine's one shared source, seeded from the command line; `RandomGenerator` is the same
// generator as a value for code that needs a private stream.
// Limitations: not for cryptography; integer ranges are limited to 32 bits.
#include <cstdint>

#include <glm/glm.hpp>

namespace Engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    // Restarts the sequence for `seed` on stream `stream` (distinct streams never overlap).
    void Seed(uint64_t seed, uint64_t stream = 0x5851f42d4c957f2dull);

    // The next raw 32-bit output.
    uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform integer in [min, max); returns `min` when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform point inside the unit circle (or on its edge).
    glm::vec2 InsideUnitCircle();

    friend bool operator==(const RandomGenerator&, const RandomGenerator&) = default;

private:
    uint64_t _state = 0;
    uint64_t _increment = 1;
};

// The engine's shared random source.
namespace Random {
// Restarts the shared sequence for `seed`.
void InitState(uint64_t seed);
// Uniform in [0, 1].
float Value();
// Uniform integer in [min, max); `min` when max <= min.
int Range(int min, int max);
// Uniform float in [min, max].
float Range(float min, float max);
// Uniform point inside the unit circle.
glm::vec2 InsideUnitCircle();
// The shared generator itself (to save or restore its state).
RandomGenerator& Shared();
// A second stream, seeded with the shared one, for what only looks or sounds different (particle
// scatter, shakes, which sound channel gives way): drawing from it never shifts the shared sequence, so
// a new effect or sound leaves play as it was.
RandomGenerator& Cosmetic();
} // namespace Random

} // namespace Engine
