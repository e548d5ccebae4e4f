/*
 * Validates one authored wave on its own, adding an error for each bad field and carrying on, so a
 * single pass can report several problems. SpawnConfig::Check calls it for the waves of both
 * lists.
 */
#include "data/config/SpawnWave.h"

#include <string>

#include "data/config/ConfigChecks.h"
#include "platform/content/JsonPointer.h"

namespace Modules::RP::Data {

void SpawnWave::Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const {
    Detail::CheckNotNegative(errors, file, pointer, "NextWaveWaitTime", NextWaveWaitTime);
    if (EnemyTemplateRef.Address.Address.empty()) {
        errors.Add(std::string(file), Engine::PointerAppend(pointer, "EnemyTemplateRef"),
                   "expected the address of an enemy template, found none");
    }
    Detail::CheckNotNegative(errors, file, pointer, "SpawnCount", static_cast<double>(SpawnCount));
    // The limit is inclusive: 500 passes and 501 is reported.
    if (SpawnCount > MaxSpawnCount)
        errors.Add(std::string(file), Engine::PointerAppend(pointer, "SpawnCount"),
                   "expected at most " + std::to_string(MaxSpawnCount) + " enemies in a wave, got " +
                       std::to_string(SpawnCount));
}

} // namespace Modules::RP::Data
