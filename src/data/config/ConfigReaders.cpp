/*
 * Turns authored values into lists and configuration records. Apart from ReadTemplateAddress, the
 * public readers run inside Clean, so a caller receives a complete value or nothing, never a
 * partly read one. Bad elements are filled with placeholders while reading goes on, which lets one
 * pass report many mistakes. Nested readers write to the same error list, so an error in one wave
 * also voids the spawn configuration around it.
 */
#include "data/config/ConfigReaders.h"

#include <cstddef>
#include <utility>

#include "data/config/EnemyTypes.h"

namespace Modules::RP::Data {

namespace {

using Engine::ObjectReader;
using Engine::ValueReader;

// The result of `read` (which reads `value`), or nothing when reading recorded any error.
template <class V, class Read> std::optional<V> Clean(const ValueReader& value, Read read) {
    // Errors from earlier values may already be in the list, so growth is what counts: 3 before
    // and 3 after returns the result, 3 before and 4 after returns nothing.
    const std::size_t before = value.Errors().Count();
    V result = read();
    if (value.Errors().Count() != before) return std::nullopt;
    return result;
}

// Member `name` of `object` as a float; `def` when absent (or wrong, which is recorded).
float FloatOr(ObjectReader& object, std::string_view name, float def) {
    return object.Field(name).Float().value_or(def);
}

// Built on first use and kept for the life of the program. The names come from EnemyTypesName, so
// a new enemy type is accepted without an edit here as long as the values still run from 0 to
// EnemyTypesCount - 1.
const std::vector<Engine::EnumOption>& EnemyTypeOptions() {
    static const std::vector<Engine::EnumOption> options = [] {
        std::vector<Engine::EnumOption> list;
        for (int32_t i = 0; i < EnemyTypesCount; ++i)
            list.push_back({EnemyTypesName(static_cast<EnemyTypes>(i)), static_cast<int>(i)});
        return list;
    }();
    return options;
}

// Returns its list even if a wave was bad, with a default wave in that place. Call it only inside
// Clean, as ReadSpawnConfig does: there the recorded error discards the list.
std::vector<SpawnWave> ReadWaves(const ValueReader& value) {
    std::vector<SpawnWave> waves;
    for (const ValueReader& element : value.Array())
        waves.push_back(ReadSpawnWave(element).value_or(SpawnWave{}));
    return waves;
}

} // namespace

// With limits 0 and 1, the list [0.5, 2, 3] records an error for the 2 and another for the 3, and
// no list is returned.
std::optional<std::vector<float>> ReadFloatList(const ValueReader& value, float min, float max,
                                                Engine::ElementCount count) {
    return Clean<std::vector<float>>(value, [&] {
        std::vector<float> list;
        for (const ValueReader& element : value.Array(count))
            list.push_back(element.Float(min, max).value_or(0.0f));
        return list;
    });
}

std::optional<std::vector<int32_t>> ReadIntList(const ValueReader& value, int32_t min, int32_t max,
                                                Engine::ElementCount count) {
    return Clean<std::vector<int32_t>>(value, [&] {
        std::vector<int32_t> list;
        for (const ValueReader& element : value.Array(count))
            list.push_back(element.Int<int32_t>(min, max).value_or(0));
        return list;
    });
}

std::optional<std::vector<std::string>> ReadStringList(const ValueReader& value) {
    return Clean<std::vector<std::string>>(value, [&] {
        std::vector<std::string> list;
        for (const ValueReader& element : value.Array()) list.push_back(element.String().value_or(""));
        return list;
    });
}

std::optional<Engine::AssetAddress> ReadTemplateAddress(const ValueReader& value) {
    // A single value needs no Clean: the reader already answers with an address or nothing.
    return value.TemplateAddress();
}

std::optional<std::vector<std::string>> ReadTemplateAddressList(const ValueReader& value) {
    return Clean<std::vector<std::string>>(value, [&] {
        std::vector<std::string> list;
        for (const ValueReader& element : value.Array()) {
            std::optional<Engine::AssetAddress> address = element.TemplateAddress();
            // Only the address text is kept. The empty string merely fills the place of a failed
            // element in a list that Clean then drops.
            list.push_back(address ? std::move(address->Address) : std::string());
        }
        return list;
    });
}

std::optional<FloatCurve> ReadFloatCurve(const ValueReader& value) {
    return Clean<FloatCurve>(value, [&] {
        FloatCurve curve;
        ObjectReader object = value.Object();
        for (const ValueReader& element : object.Field("Keys").Array()) {
            ObjectReader key = element.Object();
            // Absent members take the defaults of CurveKey itself, so they are written down in one
            // place only. The braces below fill the key by position, so their order must follow
            // the order of its members.
            const CurveKey defaults;
            curve.Keys.push_back({FloatOr(key, "Time", defaults.Time), FloatOr(key, "Value", defaults.Value),
                                  FloatOr(key, "InTangent", defaults.InTangent),
                                  FloatOr(key, "OutTangent", defaults.OutTangent)});
            key.Finish();
        }
        object.Finish();
        return curve;
    });
}

std::optional<std::vector<EnemyConfig>> ReadEnemyConfigs(const ValueReader& value) {
    return Clean<std::vector<EnemyConfig>>(value, [&] {
        std::vector<EnemyConfig> list;
        for (const ValueReader& element : value.Array()) {
            ObjectReader record = element.Object();
            EnemyConfig config;
            // Without a valid name the default Type stays; a name that is not among the options is
            // an error and costs the whole list.
            if (const std::optional<int> type = record.Field("Type").Enum(EnemyTypeOptions()))
                config.Type = static_cast<EnemyTypes>(*type);
            // The members are read without limits, so this step settles only that each is a
            // number. Absent ones keep the defaults of EnemyConfig.
            config.HP = FloatOr(record, "HP", config.HP);
            config.Speed = FloatOr(record, "Speed", config.Speed);
            config.Damage = FloatOr(record, "Damage", config.Damage);
            config.AttackRange = FloatOr(record, "AttackRange", config.AttackRange);
            config.ReloadTime = FloatOr(record, "ReloadTime", config.ReloadTime);
            config.DisappearWaiter = FloatOr(record, "DisappearWaiter", config.DisappearWaiter);
            config.CoinsForKill = record.Field("CoinsForKill").Int<int32_t>().value_or(config.CoinsForKill);
            config.LadderClimbTime = FloatOr(record, "LadderClimbTime", config.LadderClimbTime);
            config.WallClimbTime = FloatOr(record, "WallClimbTime", config.WallClimbTime);
            record.Finish();
            list.push_back(config);
        }
        return list;
    });
}

std::optional<SpawnWave> ReadSpawnWave(const ValueReader& value) {
    return Clean<SpawnWave>(value, [&] {
        SpawnWave wave;
        ObjectReader object = value.Object();
        wave.NextWaveWaitTime = FloatOr(object, "NextWaveWaitTime", wave.NextWaveWaitTime);
        // Assigned only if an address was read; otherwise the wave keeps its default reference.
        if (std::optional<Engine::AssetAddress> address =
                ReadTemplateAddress(object.Field("EnemyTemplateRef")))
            wave.EnemyTemplateRef.Address = std::move(*address);
        wave.SpawnCount = object.Field("SpawnCount").Int<int32_t>().value_or(wave.SpawnCount);
        object.Finish();
        return wave;
    });
}

std::optional<SpawnConfig> ReadSpawnConfig(const ValueReader& value) {
    std::optional<SpawnConfig> config = Clean<SpawnConfig>(value, [&] {
        SpawnConfig read;
        ObjectReader object = value.Object();
        read.Waves = ReadWaves(object.Field("Waves"));
        read.AdditionalWaves = ReadWaves(object.Field("AdditionalWaves"));
        object.Finish();
        return read;
    });
    // Judged only once read cleanly, so that a malformed wave is not reported a second time.
    if (!config) return std::nullopt;
    // This second Clean starts from a new count, so it reacts only to what Check adds. File and
    // pointer let Check place its messages at this configuration within the surrounding data, and
    // the record is moved out only after Check has seen it.
    return Clean<SpawnConfig>(value, [&] {
        config->Check(value.Errors(), value.File(), value.Pointer());
        return std::move(*config);
    });
}

} // namespace Modules::RP::Data
