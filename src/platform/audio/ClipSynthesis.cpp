/*
 * Renders a clip by adding each voice into one buffer of doubles and then levelling and fading the
 * sum. A voice is first cut into segments, one per note or a single one for the whole voice, and
 * each segment runs its own oscillator phase, filter and envelope. Levelling has to wait until the
 * last voice is in, since only then is the loudest sample known. The 16-bit form is a conversion
 * of that same result.
 */
#include "platform/audio/ClipSynthesis.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Engine::ClipSynthesis {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// FNV-1a of the clip's name: each clip gets its own noise, always the same.
uint32_t Seed(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // Zero is a fixed point of xorshift: a generator started there would return -1 for ever.
    return hash == 0 ? 1u : hash;
}

// Xorshift32 mapped to [-1, 1]: fixed across platforms, unlike the standard distributions.
double NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
}

// Expects `phase` in [0, 2π). At phase 0 the sine starts at 0, the square at 1, and the triangle
// and saw at -1.
double Oscillator(Waveform wave, double phase, uint32_t& noise) {
    const double turn = phase / TwoPi; // 0..1
    switch (wave) {
    case Waveform::Sine: return std::sin(phase);
    case Waveform::Square: return turn < 0.5 ? 1.0 : -1.0;
    case Waveform::Triangle: return 1.0 - 4.0 * std::abs(turn - 0.5);
    case Waveform::Saw: return 2.0 * turn - 1.0;
    case Waveform::Noise: return NextNoise(noise);
    }
    return 0.0;
}

// One sounding stretch of a voice: the whole voice, or one of its notes.
struct Segment {
    double Start = 0.0;  // seconds into the clip
    double Length = 0.0; // seconds
    double Frequency = 0.0;
};

// Adds `voice`, `index`-th of its clip, into `mix` (Peak-scaled samples at `sampleRate`).
void RenderVoice(const ClipVoice& voice, std::size_t index, const std::string& name, double sampleRate,
                 double pitchScale, std::vector<double>& mix) {
    const double gain = std::clamp<double>(voice.Gain, 0.0, 1.0);
    if (gain <= 0.0 || mix.empty()) return;
    const double clipLength = static_cast<double>(mix.size()) / sampleRate;
    const double start = std::max<double>(voice.Delay, 0.0);
    if (start >= clipLength) return;
    const double span = voice.Duration > 0.0f ? std::min<double>(voice.Duration, clipLength - start)
                                               : clipLength - start;

    std::vector<Segment> segments;
    std::string error;
    // Text that does not parse is treated like empty text and sounds as one tone at Tone. Text
    // made of rests alone parses, leaves no segments and so stays silent.
    const auto notes = voice.Notes.empty() ? std::nullopt : ParseNotes(voice.Notes, error);
    if (notes && !notes->empty()) {
        const double step = std::max<double>(voice.Step, 0.001);
        for (std::size_t n = 0; n < notes->size(); ++n) {
            const double at = static_cast<double>(n) * step;
            if (at >= span) break;
            // A rest adds no segment but still uses up its step, because the start comes from the
            // index. With Step 0.25 and a span of 0.6, "C4 - E4" puts C4 at 0 and E4 at 0.5, cut
            // to 0.1 seconds.
            if ((*notes)[n] > 0.0) segments.push_back({start + at, std::min(step, span - at), (*notes)[n]});
        }
    } else {
        segments.push_back({start, span, voice.Tone});
    }

    const double noiseShare = std::clamp<double>(voice.Noise, 0.0, 1.0);
    const double nyquist = sampleRate / 2.0;
    // Keeps the lower limit from exceeding the upper one in the frequency clamp below, which
    // std::clamp requires.
    const double lowest = std::min(LowestTone, nyquist);
    // Stored as a ratio so notes glide by the same interval: Tone 440 with ToneEnd 220 gives 0.5,
    // and a note at 880 then ends at 440.
    const double ratio = voice.ToneEnd > 0.0f && voice.Tone > 0.0f ? voice.ToneEnd / voice.Tone : 1.0;
    // Mixing in the index gives layers of one clip different noise. The state runs on across
    // segments, so repeated notes differ too.
    uint32_t noise = Seed(name) ^ static_cast<uint32_t>(index * 0x9E3779B9u);
    if (noise == 0) noise = 1;
    for (const Segment& segment : segments) {
        const std::size_t first = static_cast<std::size_t>(std::llround(segment.Start * sampleRate));
        // Start and length are rounded separately, so the count is also limited to what is left of
        // the buffer; this keeps `first + i` inside it.
        const std::size_t count = std::min(SampleCount(segment.Length, sampleRate), mix.size() - std::min(first, mix.size()));
        const double length = static_cast<double>(count) / sampleRate;
        const double glide = voice.Glide > 0.0f ? static_cast<double>(voice.Glide) : length;
        double phase = 0.0, low1 = 0.0, low2 = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double time = static_cast<double>(i) / sampleRate;
            const double wave = Oscillator(voice.Wave, phase, noise);
            double value = noiseShare > 0.0 ? (1.0 - noiseShare) * wave + noiseShare * NextNoise(noise) : wave;
            if (voice.Cutoff > 0.0f) {
                const double progress = length > 0.0 ? time / length : 0.0;
                const double cutoff = voice.CutoffEnd > 0.0f
                                          ? voice.Cutoff + (voice.CutoffEnd - voice.Cutoff) * progress
                                          : static_cast<double>(voice.Cutoff);
                // Coefficient of a one-pole low-pass, applied twice in a row for a steeper slope.
                // It is worked out per sample because the cutoff may be moving.
                const double a = 1.0 - std::exp(-TwoPi * std::clamp(cutoff, 1.0, nyquist) / sampleRate);
                low1 += a * (value - low1);
                low2 += a * (low1 - low2);
                value = low2;
            }
            mix[first + i] += Peak * gain * Envelope(voice, time, length) * std::clamp(value, -1.0, 1.0);
            // With ratio 0.5 and a glide of 0.2 seconds, the factor is about 0.71 at 0.1 seconds
            // and stays at 0.5 from 0.2 on.
            const double glided = segment.Frequency * std::pow(ratio, std::min(time / glide, 1.0));
            const double frequency = std::clamp((glided + voice.Sweep * time) * pitchScale, lowest, nyquist);
            // Phase is accumulated instead of computed from time, so a changing frequency causes
            // no jump in the wave. Wrapping keeps it in the range Oscillator expects.
            phase = std::fmod(phase + TwoPi * frequency / sampleRate, TwoPi);
        }
    }
}

} // namespace

std::size_t SampleCount(double seconds, double sampleRate) {
    // Written as negated comparisons so that NaN also yields 0.
    if (!(seconds > 0.0) || !(sampleRate > 0.0)) return 0;
    return static_cast<std::size_t>(std::llround(std::min(seconds, MaxSeconds) * sampleRate));
}

double Envelope(const ClipVoice& voice, double time, double length) {
    if (time < 0.0 || time >= length) return 0.0;
    const double attack = std::max<double>(voice.Attack, 0.0);
    const double decay = std::max<double>(voice.Decay, 0.0);
    const double sustain = std::clamp<double>(voice.Sustain, 0.0, 1.0);
    double level = 1.0;
    // Time is at least 0 here, so this branch is taken only when attack is above 0 and the
    // division is defined.
    if (time < attack)
        level = time / attack;
    else if (decay > 0.0)
        level = std::max(sustain, 1.0 - (1.0 - sustain) * (time - attack) / decay);
    const double fade = std::min(std::max<double>(voice.Release, EndFadeSeconds), length);
    // The fade multiplies whatever level was reached: in a 1-second sound with Release 0.2 and a
    // held level of 0.6, time 0.9 gives 0.3.
    if (length - time < fade) level *= (length - time) / fade;
    return std::clamp(level, 0.0, 1.0);
}

std::optional<double> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G above C
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = Semitones[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        // The semitone may leave 0..11, which the sum below absorbs: Cb4 gives 0 - 1 - 9 = -10,
        // the same as B3 with -12 + 11 - 9.
        --semitone;
        ++at;
    }
    // The length test comes first, so a name that ends after its accidental, such as "C#", is
    // refused before the octave is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    const int octave = name[at] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::optional<std::vector<double>> ParseNotes(std::string_view notes, std::string& error) {
    std::vector<double> out;
    std::size_t at = 0;
    while (at < notes.size()) {
        if (notes[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(notes.find(' ', at), notes.size());
        const std::string_view word = notes.substr(at, end - at);
        at = end;
        if (word == "-") {
            out.push_back(0.0);
        } else if (auto frequency = NoteFrequency(word)) {
            out.push_back(*frequency);
        } else {
            error = "\"" + std::string(word) + "\" is neither a note (such as C4, F#3, Bb2) nor a rest (-)";
            return std::nullopt;
        }
    }
    return out;
}

std::vector<float> Render(const AudioClip& clip, double sampleRate, double pitchScale) {
    const std::size_t count = SampleCount(clip.Length, sampleRate);
    std::vector<float> samples(count);
    if (count == 0) return samples;
    std::vector<double> mix(count, 0.0);
    const double scale = pitchScale > 0.0 ? pitchScale : 1.0;
    RenderVoice(clip, 0, clip.Name, sampleRate, scale, mix);
    for (std::size_t i = 0; i < clip.Layers.size(); ++i)
        RenderVoice(clip.Layers[i], i + 1, clip.Name, sampleRate, scale, mix);
    double loudest = 0.0;
    for (double s : mix) loudest = std::max(loudest, std::abs(s));
    // One factor for the whole clip keeps the balance between voices, and quiet clips are not
    // raised. A loudest sample of 1.6 gives 0.5.
    const double level = loudest > Peak ? Peak / loudest : 1.0;
    const double length = static_cast<double>(count) / sampleRate;
    const double fade = std::min(EndFadeSeconds, length);
    for (std::size_t i = 0; i < count; ++i) {
        const double left = length - static_cast<double>(i) / sampleRate;
        const double end = left < fade ? left / fade : 1.0;
        samples[i] = static_cast<float>(mix[i] * level * end);
    }
    return samples;
}

std::vector<int16_t> Synthesize(const AudioClip& clip, double sampleRate, double pitchScale) {
    const std::vector<float> samples = Render(clip, sampleRate, pitchScale);
    std::vector<int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0));
    return out;
}

} // namespace Engine::ClipSynthesis
