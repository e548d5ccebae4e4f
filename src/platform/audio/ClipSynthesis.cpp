#include "platform/audio/ClipSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::ClipSynthesis {
namespace {

// FNV-1a of the clip's name: each clip gets its own noise, always the same.
uint32_t Seed(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash == 0 ? 1u : hash;
}

// Xorshift32 mapped to [-1, 1]: fixed across platforms, unlike the standard distributions.
double NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
}

} // namespace

std::size_t SampleCount(double seconds, double sampleRate) {
    if (!(seconds > 0.0) || !(sampleRate > 0.0)) return 0;
    return static_cast<std::size_t>(std::llround(std::min(seconds, MaxSeconds) * sampleRate));
}

double Envelope(const AudioClip& clip, double time, double length) {
    if (time < 0.0 || time >= length) return 0.0;
    const double attack = std::max<double>(clip.Attack, 0.0);
    const double decay = std::max<double>(clip.Decay, 0.0);
    double level = 1.0;
    if (time < attack)
        level = time / attack;
    else if (decay > 0.0)
        level = std::max(0.0, 1.0 - (time - attack) / decay);
    const double fade = std::min(EndFadeSeconds, length);
    if (length - time < fade) level *= (length - time) / fade;
    return std::clamp(level, 0.0, 1.0);
}

std::vector<int16_t> Synthesize(const AudioClip& clip, double sampleRate) {
    const std::size_t count = SampleCount(clip.Length, sampleRate);
    std::vector<int16_t> samples(count);
    if (count == 0) return samples;
    const double length = static_cast<double>(count) / sampleRate;
    const double noise = std::clamp<double>(clip.Noise, 0.0, 1.0);
    const double nyquist = sampleRate / 2.0;
    uint32_t state = Seed(clip.Name);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / sampleRate;
        const double tone = std::sin(phase);
        const double value = (1.0 - noise) * tone + noise * NextNoise(state);
        const double scaled = Peak * Envelope(clip, time, length) * std::clamp(value, -1.0, 1.0);
        samples[i] = static_cast<int16_t>(std::lround(scaled * 32767.0));
        const double frequency =
            std::clamp(clip.Tone + clip.Sweep * time, std::min(LowestTone, nyquist), nyquist);
        phase = std::fmod(phase + 2.0 * std::numbers::pi * frequency / sampleRate, 2.0 * std::numbers::pi);
    }
    return samples;
}

} // namespace Engine::ClipSynthesis
