#pragma once
// The waves of one level, handed out in order by a cursor that belongs to the level instance.
// From the third world on (isNextWorld) the AdditionalWaves follow the Waves. The counts feed the
// level progress bar and the ladder logic.
// Limitations: an empty Waves list is a content error (Check reports it). Read anyway, the level
// has no waves: GetCurrentWave yields an empty wave (no template, no enemies) and logs one error
// per SpawnConfig, and IsLastWave is true at once.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/config/GameConfig.h"
#include "data/config/SpawnWave.h"
#include "platform/content/ContentErrors.h"

namespace Modules::RP::Data {

class SpawnConfig {
public:
    std::vector<SpawnWave> Waves;           // the level's waves, in order
    std::vector<SpawnWave> AdditionalWaves; // appended after Waves from the third world on

    // True when the current level lies in world 3 or later (pass the result as isNextWorld).
    static bool IsNextWorld(const GameConfig& config);

    // Waves, plus AdditionalWaves when isNextWorld.
    int NumberOfWaves(bool isNextWorld) const;
    // Hands out the next wave and advances the cursor; after the last, the last wave again.
    const SpawnWave& GetCurrentWave(bool isNextWorld);
    // True once every wave has been handed out.
    bool IsLastWave(bool isNextWorld) const;
    // All enemies of the level.
    int GetNumberOfEnemies(bool isNextWorld) const;
    // Enemies of the level whose template declares the type Ladder.
    int GetNumberOfLadderEnemies(bool isNextWorld) const;
    // The summed SpawnCount of the waves (only the Ladder ones when countLadderEnemies).
    static int CountNumberOfEnemies(std::span<const SpawnWave> waves, bool countLadderEnemies);

    // Number of waves handed out so far (0 for a freshly spawned level).
    int HandedOutWaves() const { return _currentWave; }

    // Reports a level without Waves and every bad wave; `pointer` is where this record sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const;
    // Reports every wave whose (resolved) enemy type has no record in config.EnemyConfigs.
    void CheckHasEnemyConfigs(const GameConfig& config, Engine::ContentErrors& errors, std::string_view file,
                              std::string_view pointer) const;

private:
    int _currentWave = 0;
    bool _reportedNoWaves = false;
};

} // namespace Modules::RP::Data
