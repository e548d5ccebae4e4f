#pragma once
// Content readers for the records that sit inside other documents (a GameConfig's enemy records and
// fly curve, a level's waves) and for lists of plain values, made to serve as custom field hooks
// (Engine::TypeBuilder::Custom). They read through the schema-checked readers, so every problem is
// reported at its JSON pointer (unknown members included), and they return nothing when anything in
// the value was wrong. Absent members take the C++ defaults of the record.
// Limitations: template addresses (GameConfig::BulletTemplateRef, SpawnWave::EnemyTemplateRef) are
// read as well-formed addresses only; loading them, and so learning whether they name a template, is
// left to whoever instantiates them.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/config/EnemyConfig.h"
#include "data/config/FloatCurve.h"
#include "data/config/SpawnConfig.h"
#include "data/config/SpawnWave.h"
#include "platform/content/ContentAddress.h"
#include "platform/content/ContentReader.h"

namespace Modules::RP::Data {

// [x, y, ...]: numbers in [min, max]; `count` AtLeastOne refuses an empty list.
std::optional<std::vector<float>> ReadFloatList(const Engine::ValueReader& value,
                                                float min = -std::numeric_limits<float>::max(),
                                                float max = std::numeric_limits<float>::max(),
                                                Engine::ElementCount count = Engine::ElementCount::Any);
// [1, 2, ...]: whole numbers in [min, max].
std::optional<std::vector<int32_t>> ReadIntList(const Engine::ValueReader& value,
                                                int32_t min = std::numeric_limits<int32_t>::min(),
                                                int32_t max = std::numeric_limits<int32_t>::max(),
                                                Engine::ElementCount count = Engine::ElementCount::Any);
// ["a", "b", ...].
std::optional<std::vector<std::string>> ReadStringList(const Engine::ValueReader& value);

// A well-formed template address ("templates/arrow"), remembering where it was written.
std::optional<Engine::AssetAddress> ReadTemplateAddress(const Engine::ValueReader& value);
// A list of template addresses (each must be well formed; validation resolves them).
std::optional<std::vector<std::string>> ReadTemplateAddressList(const Engine::ValueReader& value);

// {"Keys": [{"Time": 0, "Value": 0, "InTangent": 0, "OutTangent": 2}, ...]}. The keys' order is judged
// by FloatCurve::Check (GameConfig::Check runs it), not here.
std::optional<FloatCurve> ReadFloatCurve(const Engine::ValueReader& value);

// [{"Type": "Ladder", "HP": 120, "Speed": 2, ...}, ...]; Type by name or number. The values are
// judged by EnemyConfig::Check (GameConfig::Check runs it), not here.
std::optional<std::vector<EnemyConfig>> ReadEnemyConfigs(const Engine::ValueReader& value);

// {"NextWaveWaitTime": 3, "EnemyTemplateRef": "templates/enemy_simple", "SpawnCount": 4}.
std::optional<SpawnWave> ReadSpawnWave(const Engine::ValueReader& value);

// {"Waves": [wave, ...], "AdditionalWaves": [wave, ...]}, then SpawnConfig::Check at this value's
// pointer (a level's waves sit in a scene component, which has no whole-record check of its own).
// The cursor starts at 0.
std::optional<SpawnConfig> ReadSpawnConfig(const Engine::ValueReader& value);

} // namespace Modules::RP::Data
