#pragma once
// The game's one tuning asset, shared by every game system: the archer's base values, coin
// rewards, shop prices, ladder and barrel timings, the arrow's flight curve, the enemy records and
// the per-level tables of every bonus (read with PlayerUpgradesExtension::GetUpgrade). It also
// turns the current level number into a world number and a position inside the world.
// Limitations: authored values are taken as they are; Check reports the ones the game cannot use.
// Read anyway, a NextWorldEachLevel below 1 counts as 1 and an empty EnemyConfigs yields a record
// of zeros, each with one logged error per GameConfig. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "data/config/EnemyConfig.h"
#include "data/config/EnemyTypes.h"
#include "data/config/FloatCurve.h"
#include "platform/content/ContentAddress.h"
#include "platform/content/ContentErrors.h"

namespace Modules::RP::Data {

class GameConfig {
public:
    // Run-time state kept in the asset: the current DecreasesActiveItemActivation bonus level
    // (rewritten whenever that bonus is applied); the authored value is only the start value.
    int32_t DecreasesActiveItemActivationLevel = 0;
    int32_t FirstWorldLevels = 0;   // levels in world 1
    int32_t NextWorldEachLevel = 0; // levels in every later world; must be positive
    float PlayerSpeed = 0.0f;
    float PlayerDamage = 0.0f;
    float PlayerHP = 0.0f;
    int32_t CoinsForLevelComplete = 0;
    int32_t CoinsForLevelFail = 0;
    int32_t ShowBarrelShopEachLevel = 0; // the shop is offered on world positions that are multiples
    int32_t BarrelCost = 0;
    float ArmorLiveTime = 0.0f;
    glm::vec3 OnKillRagdollForcePush{0.0f};
    float OnKillForceRandomness = 0.0f;
    glm::vec3 LeftWallPoint{0.0f};
    glm::vec3 RightWallPoint{0.0f};
    std::vector<EnemyConfig> EnemyConfigs; // one record per enemy type
    float LadderStayToActivate = 0.0f;
    float LadderDisappearTime = 0.0f;
    float LadderWaitBeforeScaleDown = 0.0f;
    float BarrelStayToActivate = 0.0f;
    float BarrelInitRotateTime = 0.0f;
    float BarrelFloatDownTime = 0.0f;
    float BarrelOneStepMoveTime = 0.0f;
    FloatCurve FlyCurve; // arrow height over its flight, read on [0, 1]
    float PlayerShootRange = 0.0f;
    float ReloadTime = 0.0f;
    Engine::AssetAddress BulletTemplateRef; // the arrow's object template
    float BulletSpeed = 0.0f;
    float HealthUpgradeValue = 0.0f;
    int32_t HealthUpgradeCost = 0;
    float DamageUpgradeValue = 0.0f;
    int32_t DamageUpgradeCost = 0;
    float MoneyUpgradeValue = 0.0f;
    int32_t MoneyUpgradeCost = 0;
    float TripleShootArea = 0.0f;
    float TripleShootEnemyFindRange = 0.0f;
    float TripleShootDmgMultiplier = 0.0f;
    std::vector<int32_t> TripleShootNumberOfArrows; // by bonus level
    float RicochetDmgMultiplier = 0.0f;
    float RicochetMinSqrDistance = 0.0f;
    std::vector<int32_t> NumberOfRicochet; // by bonus level
    float ExplosionShootDmgMultiplier = 0.0f;
    std::vector<float> ExplosionRange;            // by bonus level
    std::vector<float> RunningSpeedMultiplier;    // by bonus level
    std::vector<float> ReloadTimeMultiplier;      // by bonus level
    std::vector<float> PlayerDamageMultiplier;    // by bonus level
    std::vector<float> PlayerHPMultiplier;        // by bonus level
    std::vector<float> ItemActivateTimeDecreaser; // by bonus level, read at level 0 too
    float EachNonCritIncreaseChance = 0.0f;
    std::vector<float> CritChance;           // by bonus level
    std::vector<float> CritDamageMultiplier; // by bonus level
    float EachNonHeadshotIncreaseChance = 0.0f;
    std::vector<float> HeadshotChance;          // by bonus level
    std::vector<float> WallClimbTimeMultiplier; // by bonus level
    std::vector<float> DamageToLifeMultiplier;  // by bonus level
    int32_t AddMoneyBonus = 0;
    float FrostActiveTime = 0.0f;
    std::vector<float> FrostSpeedMultiplier; // by bonus level

    // World of the current level (ProgressionInfo::CurrentLevel), from 1.
    int GetWorldNumber() const;
    // World of a level number, from 1.
    int GetWorldNumber(int level) const;
    // Position of the current level inside its world, from 1.
    int GetWorldWaveNumber() const;
    // Position of a level number inside its world, from 1.
    int GetWorldWaveNumber(int level) const;
    // Whether the barrel shop is offered on a level at this position inside its world (from 1).
    bool OffersBarrelShopAt(int worldWave) const {
        return ShowBarrelShopEachLevel > 0 && worldWave % ShowBarrelShopEachLevel == 0;
    }
    // Whether the current level is the last of its world.
    bool IsWorldLastLevel() const;
    // Whether a level number is the last of its world.
    bool IsWorldLastLevel(int level) const;
    // The first level number of a world (0 for world 1 and below).
    int GetFirstLevelOfWorld(int world) const;

    // Damage of one arrow for an IncreaseDamage bonus level and a number of bought damage upgrades.
    float GetPlayerDamage(int damageLevel, int damageBought) const;
    // PlayerShootRange squared.
    float PlayerShootRangeSqr() const { return PlayerShootRange * PlayerShootRange; }
    // TripleShootEnemyFindRange squared.
    float TripleShootEnemyFindRangeSqr() const {
        return TripleShootEnemyFindRange * TripleShootEnemyFindRange;
    }

    // The first record of a type; when none matches, logs "Enemy type: '<name>' not found!" and
    // returns the first record.
    const EnemyConfig& GetEnemyConfig(EnemyTypes type) const;
    // True when EnemyConfigs holds a record of the type.
    bool HasEnemyConfig(EnemyTypes type) const;

    // Reports every authored value the game cannot use (a world size below 1, a negative first
    // world, an empty bonus-level array, no or duplicate enemy records, a bad fly curve, no arrow
    // template, a non-positive arrow speed); `pointer` is where this asset sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer = {}) const;

private:
    // NextWorldEachLevel, or 1 (with one logged error) when it is below 1.
    int64_t WorldSize() const;

    mutable bool _reportedWorldSize = false;
    mutable bool _reportedNoEnemyConfigs = false;
};

} // namespace Modules::RP::Data
