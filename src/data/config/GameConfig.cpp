/*
 * Converts between level numbers and worlds, looks up enemy records, computes arrow damage and
 * checks the authored values. Levels count from 0, worlds and positions inside them from 1, and
 * the world methods take the size of later worlds from WorldSize, so they agree even when the
 * authored size is unusable. Check only collects problems; the lookups do not rely on it having
 * run and fall back to substitutes with a logged error, using two mutable flags to log some of
 * them once.
 */
#include "data/config/GameConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/config/ConfigChecks.h"
#include "data/config/PlayerUpgradesExtension.h"
#include "data/progress/ProgressionInfo.h"
#include "platform/content/JsonPointer.h"
#include "platform/services/Log.h"

namespace Modules::RP::Data {

namespace {
using Modules::PlayerLevel::ProgressionInfo;

// Saturates instead of wrapping, so an extreme result stays at the nearest int and keeps its sign.
int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

// The result is at least 1, which lets callers divide by it, and 64 bits wide, which widens their
// arithmetic.
int64_t GameConfig::WorldSize() const {
    if (NextWorldEachLevel >= 1) return NextWorldEachLevel;
    if (!_reportedWorldSize) {
        _reportedWorldSize = true;
        Engine::Log::Error("GameConfig.NextWorldEachLevel is " + std::to_string(NextWorldEachLevel) +
                           " (unchecked configuration); every world after the first counts as 1 level");
    }
    return 1;
}

int GameConfig::GetWorldNumber() const {
    return GetWorldNumber(ProgressionInfo::CurrentLevel);
}

int GameConfig::GetWorldNumber(int level) const {
    if (level < FirstWorldLevels) return 1;
    // The quotient is never negative here, so integer division is its floor. Wide arithmetic keeps
    // unchecked values from overflowing.
    const int64_t pastFirstWorld = std::max<int64_t>(0, int64_t{level} - FirstWorldLevels);
    // The 2 is the number of the first world after world 1. With 5 levels in world 1 and 10 in
    // later ones, level 5 gives 0 / 10 + 2 = 2 and level 15 gives 10 / 10 + 2 = 3.
    return ClampToInt(pastFirstWorld / WorldSize() + 2);
}

int GameConfig::GetWorldWaveNumber() const {
    return GetWorldWaveNumber(ProgressionInfo::CurrentLevel);
}

int GameConfig::GetWorldWaveNumber(int level) const {
    if (level < FirstWorldLevels) return level + 1;
    // The remainder is below WorldSize, so the position runs from 1 to that size and fits an int.
    // With sizes 5 and 10, level 14 gives 9 % 10 + 1 = 10.
    return static_cast<int>((int64_t{level} - FirstWorldLevels) % WorldSize() + 1);
}

bool GameConfig::IsWorldLastLevel() const {
    return IsWorldLastLevel(ProgressionInfo::CurrentLevel);
}

bool GameConfig::IsWorldLastLevel(int level) const {
    // World 1 ends one level before FirstWorldLevels: with 5 levels, that is level 4.
    if (GetWorldNumber(level) == 1) return int64_t{FirstWorldLevels} - level == 1;
    // Compares with WorldSize rather than the raw field, so a size counted as 1 makes every later
    // level the last of its world.
    return GetWorldWaveNumber(level) == WorldSize();
}

int GameConfig::GetFirstLevelOfWorld(int world) const {
    if (world <= 1) return 0;
    // Inverse of GetWorldNumber: with sizes 5 and 10, world 2 starts at level 5 and world 3 at 5 +
    // 10 * 1 = 15.
    return ClampToInt(int64_t{FirstWorldLevels} + WorldSize() * (int64_t{world} - 2));
}

float GameConfig::GetPlayerDamage(int damageLevel, int damageBought) const {
    float damage = PlayerDamage;
    // GetUpgrade returns the first entry for level 0 as well, so without this guard an archer with
    // no bonus would get the level 1 multiplier.
    if (damageLevel >= 1) damage *= PlayerUpgradesExtension::GetUpgrade(PlayerDamageMultiplier, damageLevel);
    // Bought upgrades add shares of the multiplied damage and do not compound: base 10, multiplier
    // 1.5 and two upgrades of 0.1 give 15 + 15 * 2 * 0.1 = 18.
    return damage + damage * static_cast<float>(damageBought) * DamageUpgradeValue;
}

// The reference usually points into EnemyConfigs, so changing that vector can invalidate it.
const EnemyConfig& GameConfig::GetEnemyConfig(EnemyTypes type) const {
    if (EnemyConfigs.empty()) {
        if (!_reportedNoEnemyConfigs) {
            _reportedNoEnemyConfigs = true;
            Engine::Log::Error("GameConfig.EnemyConfigs is empty (unchecked configuration); enemies use a "
                               "record of zeros");
        }
        // Static because a reference to it is returned and must outlive the call.
        static const EnemyConfig none{};
        return none;
    }
    for (const EnemyConfig& config : EnemyConfigs) {
        if (config.Type == type) return config;
    }
    // Logged on each miss, unlike the empty case; HasEnemyConfig answers the same question without
    // logging.
    Engine::Log::Error("Enemy type: '" + EnemyTypesName(type) + "' not found!");
    return EnemyConfigs.front();
}

bool GameConfig::HasEnemyConfig(EnemyTypes type) const {
    return std::any_of(EnemyConfigs.begin(), EnemyConfigs.end(),
                       [type](const EnemyConfig& config) { return config.Type == type; });
}

void GameConfig::Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const {
    const std::string fileName(file);
    if (NextWorldEachLevel < 1) {
        errors.Add(fileName, Engine::PointerAppend(pointer, "NextWorldEachLevel"),
                   "expected a positive number of levels per world, found " +
                       std::to_string(NextWorldEachLevel));
    }
    // Zero is accepted: level 0 then already belongs to world 2.
    if (FirstWorldLevels < 0) {
        errors.Add(fileName, Engine::PointerAppend(pointer, "FirstWorldLevels"),
                   "expected a number of levels of at least 0, found " + std::to_string(FirstWorldLevels));
    }
    Detail::CheckPositive(errors, file, pointer, "BulletSpeed", BulletSpeed);
    if (BulletTemplateRef.Address.empty()) {
        errors.Add(fileName, Engine::PointerAppend(pointer, "BulletTemplateRef"),
                   "expected the address of the arrow's template, found none");
    }
    FlyCurve.Check(errors, file, Engine::PointerAppend(pointer, "FlyCurve"));

    const std::string enemiesPointer = Engine::PointerAppend(pointer, "EnemyConfigs");
    if (EnemyConfigs.empty())
        errors.Add(fileName, enemiesPointer, "expected at least one enemy record, found none");
    for (std::size_t i = 0; i < EnemyConfigs.size(); ++i) {
        const std::string recordPointer = Engine::PointerAppend(enemiesPointer, i);
        EnemyConfigs[i].Check(errors, file, recordPointer);
        // Looks only at earlier records and stops at the first match, so with one type at indexes
        // 0, 3 and 5, both 3 and 5 are reported against 0, the record GetEnemyConfig finds first.
        for (std::size_t j = 0; j < i; ++j) {
            if (EnemyConfigs[j].Type != EnemyConfigs[i].Type) continue;
            errors.Add(fileName, Engine::PointerAppend(recordPointer, "Type"),
                       "a second record of the type '" + EnemyTypesName(EnemyConfigs[i].Type) +
                           "' (the first, at index " + std::to_string(j) + ", is the one used)");
            break;
        }
    }

    // Holds just names and sizes, so one loop covers both int32_t and float arrays. A new
    // per-level array needs a row here, or its being empty goes unreported.
    const struct {
        std::string_view Name;
        std::size_t Size;
    } byLevel[] = {
        {"TripleShootNumberOfArrows", TripleShootNumberOfArrows.size()},
        {"NumberOfRicochet", NumberOfRicochet.size()},
        {"ExplosionRange", ExplosionRange.size()},
        {"RunningSpeedMultiplier", RunningSpeedMultiplier.size()},
        {"ReloadTimeMultiplier", ReloadTimeMultiplier.size()},
        {"PlayerDamageMultiplier", PlayerDamageMultiplier.size()},
        {"PlayerHPMultiplier", PlayerHPMultiplier.size()},
        {"ItemActivateTimeDecreaser", ItemActivateTimeDecreaser.size()},
        {"CritChance", CritChance.size()},
        {"CritDamageMultiplier", CritDamageMultiplier.size()},
        {"HeadshotChance", HeadshotChance.size()},
        {"WallClimbTimeMultiplier", WallClimbTimeMultiplier.size()},
        {"DamageToLifeMultiplier", DamageToLifeMultiplier.size()},
        {"FrostSpeedMultiplier", FrostSpeedMultiplier.size()},
    };
    for (const auto& array : byLevel) {
        if (array.Size > 0) continue;
        errors.Add(fileName, Engine::PointerAppend(pointer, array.Name),
                   "expected at least one entry (the value for bonus level 1), found an empty array");
    }
}

} // namespace Modules::RP::Data
