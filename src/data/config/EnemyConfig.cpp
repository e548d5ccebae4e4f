/*
 * Judges one enemy record field by field and adds each problem to the caller's list at that
 * field's own pointer, going on after a failure so that one pass reports them all.
 */
#include "data/config/EnemyConfig.h"

#include <string>

#include "data/config/ConfigChecks.h"
#include "platform/content/JsonPointer.h"

namespace Modules::RP::Data {

void EnemyConfig::Check(Engine::ContentErrors& errors, std::string_view file,
                        std::string_view pointer) const {
    // Types can be authored by number, so a cast value such as 7 can arrive here; the message
    // prints the number because such a value has no name.
    if (!IsValidEnemyType(Type)) {
        errors.Add(std::string(file), Engine::PointerAppend(pointer, "Type"),
                   "expected an enemy type (0 to " + std::to_string(EnemyTypesCount - 1) + "), found " +
                       std::to_string(static_cast<int32_t>(Type)));
    }
    Detail::CheckPositive(errors, file, pointer, "HP", HP);
    Detail::CheckNotNegative(errors, file, pointer, "Speed", Speed);
    Detail::CheckNotNegative(errors, file, pointer, "Damage", Damage);
    Detail::CheckNotNegative(errors, file, pointer, "AttackRange", AttackRange);
    Detail::CheckNotNegative(errors, file, pointer, "ReloadTime", ReloadTime);
    Detail::CheckNotNegative(errors, file, pointer, "DisappearWaiter", DisappearWaiter);
    // The cast loses nothing, since a double holds every int32_t exactly.
    Detail::CheckNotNegative(errors, file, pointer, "CoinsForKill", static_cast<double>(CoinsForKill));
    Detail::CheckNotNegative(errors, file, pointer, "LadderClimbTime", LadderClimbTime);
    Detail::CheckNotNegative(errors, file, pointer, "WallClimbTime", WallClimbTime);
}

} // namespace Modules::RP::Data
