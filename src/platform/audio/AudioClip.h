#pragma once
// A sound: a configuration asset with a name and a length, shared by every source that plays it.
// Sources and backends only read it. Besides the length, a clip describes how its samples are made at
// start-up (the game ships no sound files): a tone that may sweep in pitch, mixed with noise, shaped by
// an attack / decay envelope (ClipSynthesis.h). The silent backend needs nothing but the length.
// Limitations: a clip must not change while it plays; the window backend synthesises a clip once, so
// later edits to its sound fields are not heard.
#include <string>

#include "platform/content/Asset.h"

namespace Engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : Name(std::move(name)), Length(length) {}

    // The clip's name (what logs and records show).
    std::string Name;
    // Seconds one playback lasts at pitch 1 (0 or less: it ends as soon as it starts).
    float Length = 0.0f;

    // Frequency of the tone at the start, in Hz.
    float Tone = 440.0f;
    // Change of the tone's frequency per second, in Hz/s (negative: falling; it stops at 20 Hz).
    float Sweep = 0.0f;
    // Share of white noise in the sound, 0 (pure tone) to 1 (noise only).
    float Noise = 0.0f;
    // Seconds the sound takes to rise from silence to full loudness.
    float Attack = 0.005f;
    // Seconds it then takes to fade back to silence (0: it holds until the end of the clip).
    float Decay = 0.0f;
};

} // namespace Engine
