#include "platform/scene/Random.h"

#include <algorithm>

namespace Engine {

void RandomGenerator::Seed(uint64_t seed, uint64_t stream) {
    // The reference PCG32 seeding: the stream picks the increment, the seed is mixed in by one step.
    _state = 0;
    _increment = (stream << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005ull + _increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

float RandomGenerator::Value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejects the few raw values that would make the low results more likely than the high ones.
    const uint32_t threshold = (0u - span) % span;
    uint32_t raw;
    do {
        raw = NextUInt();
    } while (raw < threshold);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(raw % span));
}

float RandomGenerator::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

glm::vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

namespace Random {

RandomGenerator& Shared() {
    static RandomGenerator shared;
    return shared;
}

RandomGenerator& Cosmetic() {
    static RandomGenerator cosmetic;
    return cosmetic;
}

void InitState(uint64_t seed) {
    Shared().Seed(seed);
    Cosmetic().Seed(seed, 0x2545f4914f6cdd1dull);
}
float Value() {
    return Shared().Value();
}
int Range(int min, int max) {
    return Shared().Range(min, max);
}
float Range(float min, float max) {
    return Shared().Range(min, max);
}
glm::vec2 InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}

} // namespace Random
} // namespace Engine
