#pragma once
// Makes a clip's sound from its description (AudioClip.h): every voice (the clip's own and its layers)
// is rendered on its own span of the clip and the voices are summed. A voice is an oscillator of its
// waveform at a frequency that starts at Tone (or the note's pitch), moves by Sweep Hz per second and
// glides towards ToneEnd, mixed with Noise parts of white noise, passed through a two-pole low-pass
// filter when it has a cutoff, and shaped by an attack / decay / sustain envelope with a release fade
// at the end of the voice or note. Every clip ends with a short fade (so no playback ends in a click),
// and a clip whose layers add up louder than Peak is scaled down to it. The output is mono, the same
// for the same clip and pitch scale every time (the noise is seeded from the clip's name).
// Limitations: at most MaxSeconds of sound per clip; frequencies above half the sample rate are held
// there; square and saw waves are not band-limited (they alias a little at high pitches).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Engine::ClipSynthesis {

// The longest sound a clip makes; longer clips are cut here.
constexpr double MaxSeconds = 30.0;
// Loudest sample as a share of full scale.
constexpr double Peak = 0.8;
// Lowest frequency a tone sweeps down to, in Hz (a tone held at 0 Hz would be a click, not a sound).
constexpr double LowestTone = 20.0;
// Seconds over which every sound fades out at the end of its clip.
constexpr double EndFadeSeconds = 0.005;

// Samples in `seconds` of sound at `sampleRate` (0 for no length; capped at MaxSeconds).
std::size_t SampleCount(double seconds, double sampleRate);
// Loudness in [0, 1] of `voice` at `time` seconds into a sound (a voice or one note) `length` long.
double Envelope(const ClipVoice& voice, double time, double length);
// The frequency in Hz of a note name ("A4" = 440, "C#5", "Eb3"); nothing when it is not one.
std::optional<double> NoteFrequency(std::string_view name);
// The notes of a Notes text, each a frequency or 0 for a rest; nothing (and `error` says which word)
// when a word is neither a note nor "-".
std::optional<std::vector<double>> ParseNotes(std::string_view notes, std::string& error);
// The clip's mono samples in [-1, 1] at `sampleRate`, SampleCount(clip.Length, sampleRate) of them, with
// every frequency multiplied by `pitchScale`. A lower rate than the device's plays higher and shorter,
// which is how a source's pitch is applied; `pitchScale` changes the pitch alone (per-play variation).
std::vector<float> Render(const AudioClip& clip, double sampleRate, double pitchScale = 1.0);
// Render as 16-bit PCM.
std::vector<int16_t> Synthesize(const AudioClip& clip, double sampleRate, double pitchScale = 1.0);

} // namespace Engine::ClipSynthesis
