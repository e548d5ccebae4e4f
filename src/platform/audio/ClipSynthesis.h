#pragma once
// Makes a clip's sound from its description: a sine tone starting at Tone Hz and moving by Sweep Hz
// per second, mixed with Noise parts of white noise, shaped by a linear attack and decay and a short
// fade at the clip's end (so no playback ends in a click). The output is mono 16-bit PCM, the same for
// the same clip every time (the noise is seeded from the clip's name).
// Limitations: at most MaxSeconds of sound per clip; frequencies above half the sample rate are held
// there; no filtering.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Engine::ClipSynthesis {

// The longest sound a clip makes; longer clips are cut here.
constexpr double MaxSeconds = 30.0;
// Loudest sample as a share of the 16-bit range.
constexpr double Peak = 0.8;
// Lowest frequency a tone sweeps down to, in Hz (a tone held at 0 Hz would be a click, not a sound).
constexpr double LowestTone = 20.0;
// Seconds over which every sound fades out at the end of its clip.
constexpr double EndFadeSeconds = 0.005;

// Samples in `seconds` of sound at `sampleRate` (0 for no length; capped at MaxSeconds).
std::size_t SampleCount(double seconds, double sampleRate);
// Loudness in [0, 1] of `clip` at `time` seconds into a sound `length` seconds long.
double Envelope(const AudioClip& clip, double time, double length);
// The clip's mono samples at `sampleRate`, SampleCount(clip.Length, sampleRate) of them. A lower rate
// than the device's plays higher and shorter, which is how a pitch is applied.
std::vector<int16_t> Synthesize(const AudioClip& clip, double sampleRate);

} // namespace Engine::ClipSynthesis
