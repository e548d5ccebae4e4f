#pragma once
// A sound: a configuration asset with a name and a length, shared by every source that plays it.
// Sources and backends only read it. The window backend will load the samples behind the name; the
// silent backend needs nothing but the length to know when a playback ends.
// Limitations: no sample data here; a clip must not change while it plays.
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
};

} // namespace Engine
