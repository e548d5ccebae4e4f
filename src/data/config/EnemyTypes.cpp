/*
 * Turns an enemy type into text through a table indexed by the enumerator's value.
 */
#include "data/config/EnemyTypes.h"

#include <array>
#include <string_view>

namespace Modules::RP::Data {

std::string EnemyTypesName(EnemyTypes type) {
    // Entries must stay in enumerator order.
    static constexpr std::array<std::string_view, EnemyTypesCount> names = {
        "Simple", "Ladder", "Armor1", "Armor2", "Armor3", "Runner", "Tutorial",
    };
    // Must precede the lookup, which would otherwise read outside the table.
    if (!IsValidEnemyType(type)) return std::to_string(static_cast<int32_t>(type));
    return std::string(names[static_cast<std::size_t>(type)]);
}

} // namespace Modules::RP::Data
