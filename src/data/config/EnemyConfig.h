#pragma once
// The tuning record of one enemy kind: health, speed, attack, reward and climbing times. The game
// configuration holds one per kind (GameConfig::EnemyConfigs, looked up by Type).
// Limitations: a plain authored record; nothing here changes at run time.
#include <cstdint>
#include <string_view>

#include "data/config/EnemyTypes.h"
#include "platform/content/ContentErrors.h"

namespace Modules::RP::Data {

class EnemyConfig {
public:
    EnemyTypes Type = EnemyTypes::Simple; // key of the record
    float HP = 0.0f;                      // starting (and maximum) health
    float Speed = 0.0f;                   // running speed, on the ground and with a ladder
    float Damage = 0.0f;                  // damage dealt to the archer per attack
    float AttackRange = 0.0f;             // reach of an attack
    float ReloadTime = 0.0f;              // seconds between two attacks
    float DisappearWaiter = 0.0f;         // seconds a dead body stays
    int32_t CoinsForKill = 0;             // coins paid for the kill
    float LadderClimbTime = 0.0f;         // seconds to climb a ladder
    float WallClimbTime = 0.0f;           // seconds to climb the wall itself (before the wall bonus)

    // AttackRange squared, for comparisons with squared distances.
    float AttackSqrRange() const { return AttackRange * AttackRange; }

    // Reports authored values the game cannot use (unknown Type, no health, negative times, speeds,
    // ranges or rewards); `pointer` is where this record sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const;
};

} // namespace Modules::RP::Data
