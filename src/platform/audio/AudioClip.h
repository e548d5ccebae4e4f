#pragma once
// A sound: a configuration asset with a name and a length, shared by every source that plays it.
// Sources and backends only read it. Besides the length, a clip describes how its samples are made at
// start-up (the game ships no sound files): one voice, or several layered voices, each an oscillator
// (sine, square, triangle, saw or noise) whose pitch may sweep or glide, mixed with noise, shaped by an
// attack / decay / sustain / release envelope and a low-pass filter, and optionally played as a row of
// notes (a tune). See ClipSynthesis.h. The silent backend needs nothing but the length.
// Limitations: a clip must not change while it plays; the window backend synthesises a clip once, so
// later edits to its sound fields are not heard.
#include <string>
#include <vector>

#include "platform/content/Asset.h"

namespace Engine {

// The shape of a voice's oscillator.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// One voice of a clip: what it sounds like and when within the clip it plays.
struct ClipVoice {
    Waveform Wave = Waveform::Sine;
    // Frequency at the start of the voice (or of each note, for notes without a pitch of their own), Hz.
    float Tone = 440.0f;
    // Change of the frequency per second, Hz/s (negative: falling; it stops at 20 Hz).
    float Sweep = 0.0f;
    // When above 0, the frequency glides exponentially from Tone to ToneEnd (notes: by the same ratio)
    // over Glide seconds (0: the whole note) and then holds.
    float ToneEnd = 0.0f;
    float Glide = 0.0f;
    // Share of white noise in the sound, 0 (pure oscillator) to 1 (noise only).
    float Noise = 0.0f;
    // Seconds the sound takes to rise from silence to full loudness.
    float Attack = 0.005f;
    // Seconds it then takes to fall to Sustain (0: it holds at full loudness).
    float Decay = 0.0f;
    // Loudness held after the decay, 0..1 (0: the sound ends with its decay).
    float Sustain = 0.0f;
    // Seconds of fade at the end of the voice, or of each note.
    float Release = 0.0f;
    // Low-pass filter cutoff in Hz (0: no filter); it moves linearly to CutoffEnd over the voice when
    // CutoffEnd is above 0.
    float Cutoff = 0.0f;
    float CutoffEnd = 0.0f;
    // Loudness of this voice in the mix, 0..1.
    float Gain = 1.0f;
    // Seconds after the clip's start at which the voice begins.
    float Delay = 0.0f;
    // Seconds the voice lasts (0: until the clip ends).
    float Duration = 0.0f;
    // A row of notes, one every Step seconds, each restarting the envelope: note names with an octave
    // ("C4", "F#3", "Bb2"), "-" for a rest, separated by spaces; empty: one sound at Tone.
    std::string Notes;
    float Step = 0.25f;
};

class AudioClip : public Asset, public ClipVoice {
public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : Name(std::move(name)), Length(length) {}

    // The clip's name (what logs and records show).
    std::string Name;
    // Seconds one playback lasts at pitch 1 (0 or less: it ends as soon as it starts).
    float Length = 0.0f;
    // Each playback picks a random pitch within ± this share (0.05: five percent) so that a sound
    // repeated many times does not sound the same each time; the length does not change.
    float PitchVariation = 0.0f;
    // Further voices mixed over the clip's own (the fields inherited from ClipVoice). A clip whose own
    // Gain is 0 is made of its layers alone.
    std::vector<ClipVoice> Layers;
};

} // namespace Engine
