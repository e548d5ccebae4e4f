/*
 * Feeds JSON documents through the content loader and checks either the values that come out or
 * the single error that explains a refusal. A test writes its text into a ContentSandbox built on
 * the shared registry, loads it by address, then reads the result or hands the error list to
 * ExpectOneError with a file, a pointer and a message. Wave data travels inside a template's
 * component here, so it is read back only after the template has been instantiated in a scene. The
 * loader test at the end also needs a saved level in the store before it instantiates anything.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ContentCases.h"
#include "data/Registration.h"
#include "data/config/ConfigReaders.h"
#include "data/config/GameConfigAsset.h"
#include "data/progress/ProgressionInfo.h"
#include "data/progress/ProgressionInfoSaveDataLoader.h"
#include "data/progress/StoreFixture.h"
#include "data/tuning/MappingRangeAsset.h"
#include "data/tuning/UpgradableValueAsset.h"
#include "data/tuning/UpgradableVectorAsset.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace {

using nlohmann::json;
using namespace Modules::RP::Data;
using Modules::PlayerLevel::ProgressionInfoSaveDataLoader;
using Modules::Upgradables::Data::UpgradableValueAsset;
using Modules::Upgradables::Data::UpgradableVectorAsset;
using Modules::Utils::Data::MappingRangeAsset;
using RampartTest::BrokenDocument;
using RampartTest::ContentSandbox;
using RampartTest::ExpectOneError;

// A level holder for the waves: the component a level template puts them in.
class LevelWaves : public Engine::Component {
public:
    // Filled through the Custom binding made in Registry; the wave test reads it back from the
    // instantiated component.
    SpawnConfig Spawn;
};

// Built on the first call and shared by the sandboxes of this file. The registry is allocated with
// new and not deleted, so the returned reference stays valid until the process ends, whatever
// order static objects are destroyed in.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        RegisterDataTypes(*reg);
        // These strings are the contract with the documents below: "LevelWaves" is what a
        // component writes as its type, and "Spawn" is the member name that also shows up in error
        // pointers such as /components/0/Spawn/Waves.
        reg->Component<LevelWaves>("LevelWaves")
            .Custom<SpawnConfig>("Spawn", &LevelWaves::Spawn, "a spawn config", ReadSpawnConfig);
        return reg;
    }();
    return *registry;
}

// The smallest game configuration Check accepts; tests change one member at a time.
json ValidGameConfig() {
    // One-element tables are spelt with json::array because plain braces around a single value may
    // yield the value itself instead of an array, depending on the compiler.
    json per = json::array({1.0});
    // The outer braces become a JSON object because every element is a pair that starts with a
    // string. The per-level tables have one entry each, which is the least that Check accepts.
    return {{"kind", "asset"},
            {"type", "GameConfigAsset"},
            {"FirstWorldLevels", 5},
            {"NextWorldEachLevel", 10},
            {"BulletTemplateRef", "templates/arrow"},
            {"BulletSpeed", 30},
            {"EnemyConfigs", json::array({{{"Type", "Simple"}, {"HP", 100}}})},
            {"TripleShootNumberOfArrows", json::array({2})},
            {"NumberOfRicochet", json::array({1})},
            {"ExplosionRange", per},
            {"RunningSpeedMultiplier", per},
            {"ReloadTimeMultiplier", per},
            {"PlayerDamageMultiplier", per},
            {"PlayerHPMultiplier", per},
            {"ItemActivateTimeDecreaser", per},
            {"CritChance", json::array({0.1})},
            {"CritDamageMultiplier", per},
            {"HeadshotChance", json::array({0.1})},
            {"WallClimbTimeMultiplier", per},
            {"DamageToLifeMultiplier", per},
            {"FrostSpeedMultiplier", per}};
}

TEST(DataRegistration, LoadsAGameConfigWithItsRecordsAndDefaults) {
    json doc = ValidGameConfig();
    doc["PlayerSpeed"] = 4.5;
    doc["OnKillRagdollForcePush"] = {0, 2, -3};
    // An enemy type can be authored by name or by number: the 5 in the second record is found
    // again below as EnemyTypes::Runner. Each record leaves out members the other has, so defaults
    // are exercised too.
    doc["EnemyConfigs"] =
        json::array({{{"Type", "Ladder"}, {"HP", 120}, {"CoinsForKill", 7}, {"WallClimbTime", 2.5}},
                     {{"Type", 5}, {"HP", 60}, {"Speed", 4}}});
    doc["FlyCurve"] = {{"Keys", json::array({{{"Time", 0}, {"Value", 0}, {"OutTangent", 4}},
                                             {{"Time", 0.5}, {"Value", 1}},
                                             {{"Time", 1}, {"Value", 0}, {"InTangent", -4}}})}};
    doc["CritChance"] = {0.1, 0.2, 0.3};
    doc["NumberOfRicochet"] = {1, 2};
    ContentSandbox sandbox(Registry());
    // The file is written with its .json extension but loaded by an address without it.
    sandbox.Write("config/game.json", doc.dump());
    Engine::ContentErrors errors;
    const auto config = sandbox.Content().LoadAsset<GameConfigAsset>("config/game", errors);
    // This must be an ASSERT, since the pointer is dereferenced from here on; the formatted errors
    // say why a load failed.
    ASSERT_NE(config, nullptr) << errors.Format();
    EXPECT_TRUE(errors.Empty()) << errors.Format();

    EXPECT_EQ(config->FirstWorldLevels, 5);
    // Level 15 lies 15 - 5 = 10 levels past the first world, which is one full world of ten, so
    // the world number is 10 / 10 + 2 = 3.
    EXPECT_EQ(config->GetWorldNumber(15), 3);
    EXPECT_FLOAT_EQ(config->PlayerSpeed, 4.5f);
    EXPECT_EQ(config->OnKillRagdollForcePush, glm::vec3(0, 2, -3));
    EXPECT_EQ(config->BulletTemplateRef.Address, "templates/arrow");
    // The reference remembers where in the document it was read, so a later complaint about the
    // address can point at the authored member.
    EXPECT_EQ(config->BulletTemplateRef.Pointer, "/BulletTemplateRef");
    // Absent members keep the record's defaults.
    EXPECT_EQ(config->PlayerHP, 0.0f);
    EXPECT_EQ(config->LeftWallPoint, glm::vec3(0.0f));
    EXPECT_EQ(config->DecreasesActiveItemActivationLevel, 0);

    ASSERT_EQ(config->EnemyConfigs.size(), 2u);
    const EnemyConfig& ladder = config->GetEnemyConfig(EnemyTypes::Ladder);
    EXPECT_EQ(ladder.HP, 120.0f);
    EXPECT_EQ(ladder.CoinsForKill, 7);
    EXPECT_EQ(ladder.WallClimbTime, 2.5f);
    EXPECT_EQ(ladder.Speed, 0.0f);
    EXPECT_EQ(config->GetEnemyConfig(EnemyTypes::Runner).Speed, 4.0f);

    ASSERT_EQ(config->FlyCurve.Keys.size(), 3u);
    EXPECT_EQ(config->FlyCurve.Keys[0].OutTangent, 4.0f);
    EXPECT_EQ(config->FlyCurve.Keys[2].InTangent, -4.0f);
    // Time 0.5 falls exactly on the middle key, so the result is that key's value and the authored
    // tangents play no part.
    EXPECT_EQ(config->FlyCurve.Evaluate(0.5f), 1.0f);
    // Exact comparison works because narrowing the parsed double 0.1 gives the same float as the
    // literal 0.1f.
    EXPECT_EQ(config->CritChance, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(config->NumberOfRicochet, (std::vector<int32_t>{1, 2}));
}

// Applies one change at a time to the valid configuration and expects exactly one error, at the
// member that was changed.
TEST(DataRegistration, BrokenGameConfigsAreRefusedWhereTheyAreWrong) {
    struct Change {
        std::string Name;
        std::function<void(json&)> Apply;
        std::string Pointer;
        std::string Message;
    };
    // A reading error must not be followed by findings from Check: once the only enemy record is
    // replaced by 4 there is no usable enemy left, yet a single error is expected. A missing
    // per-level table gives the same message as an empty one, and its pointer names the place
    // where the member would have been.
    const std::vector<Change> changes = {
        // Judged by GameConfig::Check once read.
        {"NoLevelsPerWorld", [](json& d) { d["NextWorldEachLevel"] = 0; }, "/NextWorldEachLevel",
         "expected a positive number of levels per world, found 0"},
        {"NegativeFirstWorld", [](json& d) { d["FirstWorldLevels"] = -1; }, "/FirstWorldLevels",
         "at least 0"},
        {"EmptyPerLevelTable", [](json& d) { d["ExplosionRange"] = json::array(); }, "/ExplosionRange",
         "expected at least one entry"},
        {"MissingPerLevelTable", [](json& d) { d.erase("FrostSpeedMultiplier"); }, "/FrostSpeedMultiplier",
         "expected at least one entry"},
        {"NoEnemyRecords", [](json& d) { d["EnemyConfigs"] = json::array(); }, "/EnemyConfigs",
         "at least one enemy record"},
        {"SecondRecordOfAType",
         [](json& d) {
             // The base document already has a "Simple" record at index 0, so the added one lands
             // at index 1 and is the one blamed.
             d["EnemyConfigs"].push_back({{"Type", "Simple"}, {"HP", 5}});
         },
         "/EnemyConfigs/1/Type", "a second record of the type 'Simple'"},
        {"EnemyWithoutHealth", [](json& d) { d["EnemyConfigs"][0].erase("HP"); }, "/EnemyConfigs/0/HP",
         "expected a positive number"},
        {"CurveKeysOutOfOrder",
         [](json& d) { d["FlyCurve"] = json::parse(R"({"Keys": [{"Time": 0.5}, {"Time": 0.5}]})"); },
         "/FlyCurve/Keys/1/Time", "strictly increasing"},
        {"NoArrowTemplate", [](json& d) { d.erase("BulletTemplateRef"); }, "/BulletTemplateRef",
         "address of the arrow's template"},
        {"StillArrow", [](json& d) { d["BulletSpeed"] = 0; }, "/BulletSpeed", "expected a positive number"},
        // Refused while reading.
        {"UnknownEnemyType", [](json& d) { d["EnemyConfigs"][0]["Type"] = "Dragon"; }, "/EnemyConfigs/0/Type",
         R"("Simple" (0))"},
        {"MisspeltEnemyMember", [](json& d) { d["EnemyConfigs"][0]["Hp"] = 3; }, "/EnemyConfigs/0/Hp",
         R"(unknown field "Hp")"},
        {"EnemyRecordNotAnObject", [](json& d) { d["EnemyConfigs"][0] = 4; }, "/EnemyConfigs/0", "an object"},
        {"ChanceAboveOne",
         [](json& d) {
             // The first entry, 0.5, is acceptable, so the pointer has to carry index 1 and not
             // just the table's name.
             d["HeadshotChance"] = {0.5, 1.5};
         },
         "/HeadshotChance/1", "1.5"},
        {"FractionalCount", [](json& d) { d["NumberOfRicochet"] = json::array({1.5}); },
         "/NumberOfRicochet/0", "1.5"},
        {"NegativeTime", [](json& d) { d["ReloadTime"] = -0.5; }, "/ReloadTime", "-0.5"},
        {"CurveWithoutKeysMember",
         [](json& d) {
             // Member names are case-sensitive: "keys" is an unknown field, not another spelling
             // of "Keys".
             d["FlyCurve"] = {{"keys", json::array()}};
         },
         "/FlyCurve/keys", "unknown field"},
        {"MalformedArrowAddress", [](json& d) { d["BulletTemplateRef"] = "../arrow"; }, "/BulletTemplateRef",
         "expected an asset address"},
        {"UnknownMember", [](json& d) { d["PlayerSped"] = 1; }, "/PlayerSped",
         R"(did you mean "PlayerSpeed"?)"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        // A fresh document for each case keeps the changes from adding up, which would break the
        // expectation of a single error.
        json doc = ValidGameConfig();
        change.Apply(doc);
        ContentSandbox sandbox(Registry());
        sandbox.Write("config/game.json", doc.dump());
        Engine::ContentErrors errors;
        // One error is enough to refuse the whole asset; no partly filled configuration is handed
        // back.
        EXPECT_EQ(sandbox.Content().LoadAsset<GameConfigAsset>("config/game", errors), nullptr);
        // The error names the file with its extension, although the load used the bare address.
        ExpectOneError(errors, "config/game.json", change.Pointer, change.Message);
    }
}

// Loads one asset of each tuning type and checks the lookups by hand-computed numbers, including
// lookups past the end of the authored rows.
TEST(DataRegistration, LoadsTheTuningAssets) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("config/value.json", R"({"kind": "asset", "type": "UpgradableValueAsset",
        "_values": [10, 20], "_valueIncreaseRate": 1.5, "_valuesRange": "10 20"})");
    sandbox.Write("config/vector.json", R"({"kind": "asset", "type": "UpgradableVectorAsset",
        "_values": [[0, 1, 5], [0, 2, 5]], "_valueIncreaseRate": [1, 2, 3], "_ZValuesRange": "5"})");
    // The entries are authored with the higher range first on purpose, so that the order check
    // below means something.
    sandbox.Write("config/mapping.json", R"({"kind": "asset", "type": "MappingRangeAsset", "_entries": [
        {"Id": "far", "Min": 10, "Max": 20, "MinValue": 0, "MaxValue": 1},
        {"Id": "near", "Min": 0, "Max": 10, "MinValue": 100, "MaxValue": 200}]})");
    // The three loads share one error list, so the assertion after them can print the reason for
    // whichever failed.
    Engine::ContentErrors errors;
    const auto value = sandbox.Content().LoadAsset<UpgradableValueAsset>("config/value", errors);
    const auto vector = sandbox.Content().LoadAsset<UpgradableVectorAsset>("config/vector", errors);
    const auto mapping = sandbox.Content().LoadAsset<MappingRangeAsset>("config/mapping", errors);
    ASSERT_TRUE(value && vector && mapping) << errors.Format();

    // Rows count from 0, and past the last one the value grows by the rate for each further step:
    // index 3 is two steps beyond 20, so 20 * 1.5 * 1.5 = 45.
    EXPECT_EQ(value->Value(3), 45.0f);
    EXPECT_EQ(value->ValuesRange(), "10 20");
    // The vector table grows in the same way but per component: one step past [0, 2, 5] with rates
    // [1, 2, 3] gives [0, 4, 15].
    EXPECT_EQ(vector->Value(2), glm::vec3(0, 4, 15));
    // The document leaves out the Y range, which is no error and reads as an empty string.
    EXPECT_EQ(vector->YValuesRange(), "");
    EXPECT_EQ(vector->ZValuesRange(), "5");
    // Entries are kept sorted by Min, whatever the authored order.
    ASSERT_EQ(mapping->GetEntries().size(), 2u);
    EXPECT_EQ(mapping->GetEntries()[0].Id, "near");
    // 2.5 is a quarter of the way through 0 to 10, so the result is a quarter of the way from 100
    // to 200, which is 125. The next check falls in the other entry: 15 is halfway through 10 to
    // 20, giving 0.5.
    EXPECT_EQ(mapping->GetRangedValue(2.5f), 125.0f);
    EXPECT_EQ(mapping->GetRangedValue(15.0f), 0.5f);
}

TEST(DataRegistration, TuningTablesNeedARow) {
    // A missing "_values" and an empty one are both refused, but with different messages: the
    // first is a missing required field, the second an array without entries.
    const std::vector<BrokenDocument> cases = {
        {"NoValues", R"({"kind": "asset", "type": "UpgradableValueAsset", "_valueIncreaseRate": 2})",
         "/_values", R"(missing required field "_values")"},
        {"EmptyValues", R"({"kind": "asset", "type": "UpgradableValueAsset", "_values": []})", "/_values",
         "non-empty array"},
        {"EmptyVectors", R"({"kind": "asset", "type": "UpgradableVectorAsset", "_values": []})", "/_values",
         "non-empty array"},
        {"ShortVector", R"({"kind": "asset", "type": "UpgradableVectorAsset", "_values": [[1, 2]]})",
         "/_values/0", "expected"},
        {"NoEntries", R"({"kind": "asset", "type": "MappingRangeAsset", "_entries": []})", "/_entries",
         "non-empty array"},
        {"MisspeltEntryMember",
         R"({"kind": "asset", "type": "MappingRangeAsset", "_entries": [{"Min": 0, "MaxValeu": 1}]})",
         "/_entries/0/MaxValeu", R"(did you mean "MaxValue"?)"},
    };
    for (const BrokenDocument& c : cases) {
        SCOPED_TRACE(c.Name);
        ContentSandbox sandbox(Registry());
        sandbox.Write("config/t.json", c.Text);
        Engine::ContentErrors errors;
        // No asset type is named in this call, so the same loop serves value, vector and mapping
        // documents; the type comes from each document's own "type" member.
        EXPECT_EQ(sandbox.Content().LoadAsset("config/t", errors), nullptr);
        ExpectOneError(errors, "config/t.json", c.Pointer, c.Message);
    }
}

// Covers the sound case first, down to the component in a scene, and then documents that are
// broken only inside "Spawn".
TEST(DataRegistration, ReadsALevelsWavesAndChecksThem) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("templates/level.json",
                  R"({"kind": "template", "components": [{"type": "LevelWaves", "Spawn": {
        "Waves": [{"NextWaveWaitTime": 2, "EnemyTemplateRef": "templates/enemy_simple", "SpawnCount": 4},
                  {"EnemyTemplateRef": "templates/enemy_ladder", "SpawnCount": 2}],
        "AdditionalWaves": [{"EnemyTemplateRef": "templates/enemy_runner", "SpawnCount": 3}]}}]})");
    Engine::ContentErrors errors;
    const auto level = sandbox.Content().LoadTemplate("templates/level", errors);
    ASSERT_NE(level, nullptr) << errors.Format();
    Engine::SceneManager manager;
    // The scene has to exist before Instantiate, which puts the new object into this manager.
    manager.CreateScene("Main");
    Engine::SceneObject* object = Engine::Instantiate(manager, *level);
    ASSERT_NE(object, nullptr);
    // This refers into the component itself, so the manager that holds the object must stay alive
    // while it is used.
    const SpawnConfig& spawn = object->GetComponent<LevelWaves>()->Spawn;
    // The flag decides whether AdditionalWaves count: 2 waves without them, 2 + 1 = 3 with them.
    // The enemies add up in the same way to 4 + 2 + 3 = 9.
    EXPECT_EQ(spawn.NumberOfWaves(false), 2);
    EXPECT_EQ(spawn.NumberOfWaves(true), 3);
    EXPECT_EQ(spawn.GetNumberOfEnemies(true), 9);
    // Reading and instantiating must not use up any waves.
    EXPECT_EQ(spawn.HandedOutWaves(), 0);
    EXPECT_EQ(spawn.Waves[0].NextWaveWaitTime, 2.0f);
    EXPECT_EQ(spawn.Waves[1].NextWaveWaitTime, 0.0f);
    EXPECT_EQ(spawn.Waves[1].EnemyTemplateRef.Address.Address, "templates/enemy_ladder");
    // The pointer is relative to the whole template document, so it includes the component's index
    // and not just the path inside the wave data.
    EXPECT_EQ(spawn.Waves[1].EnemyTemplateRef.Address.Pointer,
              "/components/0/Spawn/Waves/1/EnemyTemplateRef");
    EXPECT_FALSE(spawn.Waves[1].EnemyTemplateRef.DeclaredType.has_value());

    // A wave with nothing wrong in it, spliced into the cases that need one so that they fail only
    // for the reason they name.
    const std::string wave = R"({"EnemyTemplateRef": "templates/enemy", "SpawnCount": 1})";
    // Text holds just the value of "Spawn"; the loop wraps it in a template. The first case shows
    // that additional waves do not make up for missing "Waves".
    const std::vector<BrokenDocument> cases = {
        {"NoWaves", R"({"AdditionalWaves": [)" + wave + "]}", "/components/0/Spawn/Waves",
         "expected at least one wave"},
        {"EmptyWaves", R"({"Waves": []})", "/components/0/Spawn/Waves", "expected at least one wave"},
        {"WaveWithoutEnemy", R"({"Waves": [{"SpawnCount": 1}]})",
         "/components/0/Spawn/Waves/0/EnemyTemplateRef", "address of an enemy template"},
        {"NegativeCount", R"({"Waves": [{"EnemyTemplateRef": "templates/enemy", "SpawnCount": -2}]})",
         "/components/0/Spawn/Waves/0/SpawnCount", "at least 0"},
        {"MisspeltWaveMember", R"({"Waves": [)" + wave + R"(], "AdditionalWaves": [{"SpawnCont": 1}]})",
         "/components/0/Spawn/AdditionalWaves/0/SpawnCont", "unknown field"},
        {"NotAnObject", R"([])", "/components/0/Spawn", "an object"},
    };
    for (const BrokenDocument& c : cases) {
        SCOPED_TRACE(c.Name);
        // The outer sandbox already has a sound document at this address, so every broken one gets
        // a sandbox of its own.
        ContentSandbox broken(Registry());
        broken.Write("templates/level.json",
                     R"({"kind": "template", "components": [{"type": "LevelWaves", "Spawn": )" + c.Text +
                         "}]}");
        Engine::ContentErrors found;
        EXPECT_EQ(broken.Content().LoadTemplate("templates/level", found), nullptr);
        ExpectOneError(found, "templates/level.json", c.Pointer, c.Message);
    }
}

// Gives the loader test its own suite name, while StoreFixture supplies the store it writes to.
class ProgressLoaderRegistration : public RampartTest::StoreFixture {};

TEST_F(ProgressLoaderRegistration, TheAfterLoadActionIsAuthoredByName) {
    ContentSandbox sandbox(Registry());
    // Three spellings of the same component: an action named outright, the member left out, and a
    // name that does not exist.
    sandbox.Write("templates/keep.json",
                  R"({"kind": "template", "components": [{"type": "ProgressionInfoSaveDataLoader",
                      "_afterLoad": "DoNothing"}]})");
    sandbox.Write("templates/default.json",
                  R"({"kind": "template", "components": [{"type": "ProgressionInfoSaveDataLoader"}]})");
    sandbox.Write("templates/bad.json",
                  R"({"kind": "template", "components": [{"type": "ProgressionInfoSaveDataLoader",
                      "_afterLoad": "Vanish"}]})");
    // The level has to be saved before the templates are instantiated, because that is when the
    // loader copies it into ProgressionInfo::CurrentLevel.
    store.SetInt(Modules::PlayerLevel::ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, 4);
    Engine::SceneManager manager;
    manager.CreateScene("Main");
    Engine::ContentErrors errors;
    const auto keep = sandbox.Content().LoadTemplate("templates/keep", errors);
    const auto byDefault = sandbox.Content().LoadTemplate("templates/default", errors);
    ASSERT_TRUE(keep && byDefault) << errors.Format();

    Engine::SceneObject* kept = Engine::Instantiate(manager, *keep);
    const auto* loader = kept->GetComponent<ProgressionInfoSaveDataLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->GetAfterLoad(), ProgressionInfoSaveDataLoader::AfterLoadAction::DoNothing);
    // Naming an after-load action does not replace the load: the 4 saved above has still arrived
    // in the process-wide level.
    EXPECT_EQ(Modules::PlayerLevel::ProgressionInfo::CurrentLevel, 4);
    // By default the loader removes itself (at the end of the frame, so it is still there now).
    Engine::SceneObject* plain = Engine::Instantiate(manager, *byDefault);
    ASSERT_NE(plain->GetComponent<ProgressionInfoSaveDataLoader>(), nullptr);
    EXPECT_EQ(plain->GetComponent<ProgressionInfoSaveDataLoader>()->GetAfterLoad(),
              ProgressionInfoSaveDataLoader::AfterLoadAction::RemoveComponent);

    // A separate list, so that ExpectOneError counts only what the bad template reports.
    Engine::ContentErrors bad;
    EXPECT_EQ(sandbox.Content().LoadTemplate("templates/bad", bad), nullptr);
    // The message is expected to list an accepted name together with its number, so an author can
    // see what to write instead of "Vanish".
    ExpectOneError(bad, "templates/bad.json", "/components/0/_afterLoad", R"("DoNothing" (2))");
}

} // namespace
