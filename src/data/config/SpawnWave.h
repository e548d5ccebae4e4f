#pragma once
// One wave of a level: which enemy, how many, and the pause before the next wave. The enemy is an
// object template named by address; the enemy type that template declares is kept beside the
// address once the reference is resolved, because counting the level's enemies reads it.
// Limitations: plain authored records; an unresolved reference has no declared type and is never
// counted as a ladder carrier.
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/config/EnemyTypes.h"
#include "platform/content/ContentAddress.h"
#include "platform/content/ContentErrors.h"

namespace Modules::RP::Data {

// A reference to an enemy object template (one with an EnemyTemplate that declares its type).
struct EnemyTemplateReference {
    Engine::AssetAddress Address;
    // The type the referenced template declares; set when the reference is resolved.
    std::optional<EnemyTypes> DeclaredType;
};

class SpawnWave {
public:
    // The most enemies one wave may bring: every one is scheduled when the wave starts, so an
    // authored count must stay one the game can play.
    static constexpr int32_t MaxSpawnCount = 500;

    float NextWaveWaitTime = 0.0f; // seconds before the next wave
    EnemyTemplateReference EnemyTemplateRef;
    int32_t SpawnCount = 0; // enemies in the wave

    // Reports a wave without an enemy template, a count outside [0, MaxSpawnCount] or a negative or
    // non-finite wait;
    // `pointer` is where this wave sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const;
};

} // namespace Modules::RP::Data
