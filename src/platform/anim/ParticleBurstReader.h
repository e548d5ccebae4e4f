#pragma once
// Reads a particle system's bursts from content: an array of {"time": seconds >= 0, "count": 1..10000},
// e.g. "Bursts": [{"time": 0, "count": 12}]. Meant as the custom field reader the component registry
// uses for ParticleSystem::Bursts.
// Limitations: a burst at or after the system's Duration never fires; that is not checked here (the
// duration is another field).
#include <optional>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/content/ContentReader.h"

namespace Engine {

// The bursts at `value`; nothing after recording an error at the offending element.
std::optional<std::vector<ParticleBurst>> ReadParticleBursts(const ValueReader& value);

} // namespace Engine
