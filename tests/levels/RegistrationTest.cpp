/*
 * Loads level catalogues from JSON documents through a registry that knows the level types, and
 * checks what is accepted and what is refused. Each document is written into a temporary content
 * sandbox and loaded by its address, with problems gathered in an error list. A good document must
 * give a usable catalogue with defaults for absent members; a broken one must give null and a
 * single error that names the file, the place and the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ContentCases.h"
#include "levels/AdditiveSceneModeSpawnConfigAsset.h"
#include "levels/LevelsCollectionAsset.h"
#include "levels/LevelsFixture.h"
#include "levels/Registration.h"

namespace {

using Modules::LevelSpawner::LevelsCollectionAsset;
using Modules::LevelSpawner::OverfillStrategy;
using Modules::LevelSpawner::SceneSwitchMode;
using Modules::LevelSpawner::AdditiveSceneMode::AdditiveSceneModeSpawnConfigAsset;
using RampartTest::BrokenDocument;
using RampartTest::ContentSandbox;
using RampartTest::ExpectOneError;

const Engine::ComponentRegistry& Registry() {
    // Built on first use and shared by the tests. It is not deleted, so it stays valid for
    // sandboxes however late they are destroyed.
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Modules::LevelSpawner::RegisterLevelTypes(*reg);
        return reg;
    }();
    return *registry;
}

class LevelsRegistration : public RampartTest::LevelsFixture {};

TEST_F(LevelsRegistration, LoadsBothCataloguesReadyToUse) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("config/levels.json", R"({"kind": "asset", "type": "LevelsCollectionAsset",
        "_overfillStrategy": "Loop", "_shuffleStartId": 2,
        "Levels": ["levels/a", "levels/b", "levels/c", "levels/d", "levels/e"]})");
    sandbox.Write("config/scenes.json", R"({"kind": "asset", "type": "AdditiveSceneModeSpawnConfigAsset",
        "SceneNames": ["Level_1", "Level_2"]})");
    Engine::ContentErrors errors;
    const auto levels = sandbox.Content().LoadAsset<LevelsCollectionAsset>("config/levels", errors);
    const auto scenes =
        sandbox.Content().LoadAsset<AdditiveSceneModeSpawnConfigAsset>("config/scenes", errors);
    // Both pointers are dereferenced below, so a failed load has to end the test here, with the
    // collected errors as its message.
    ASSERT_TRUE(levels && scenes) << errors.Format();

    EXPECT_EQ(levels->_overfillStrategy, OverfillStrategy::Loop);
    levels->Init();
    // Indices 0 to 4 read the list directly. Past its end the loop covers only the part from start
    // index 2, so 5 gives levels/c and 6 gives levels/d.
    const std::vector<std::string> expected = {"levels/a", "levels/b", "levels/c", "levels/d",
                                               "levels/e", "levels/c", "levels/d"};
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) EXPECT_EQ(levels->Get(i), expected[i]) << i;

    // Absent members keep the catalogue's defaults.
    EXPECT_EQ(scenes->SwitchMode, SceneSwitchMode::KeepMainSceneAsActive);
    EXPECT_EQ(scenes->_shuffleStartId, 0);
    EXPECT_EQ(scenes->ToConfigString(), "Level_1;Level_2;");
}

TEST_F(LevelsRegistration, BrokenCataloguesAreRefusedWhereTheyAreWrong) {
    // Both prefixes stop inside an open JSON object after a comma; each case adds the remaining
    // members and the closing brace.
    const std::string levels = R"({"kind": "asset", "type": "LevelsCollectionAsset", )";
    const std::string scenes = R"({"kind": "asset", "type": "AdditiveSceneModeSpawnConfigAsset", )";
    // Every case has one mistake, the JSON pointer where it must be reported and a fragment of the
    // message. A list left out is reported at the same place as an empty one. For a wrong enum
    // value the fragment is one of the names that would have been accepted.
    const std::vector<BrokenDocument> cases = {
        // Judged by the catalogues' Check once read.
        {"EmptyLevelList", levels + R"("Levels": []})", "/Levels", "at least one"},
        {"NoLevelList", levels + R"("_shuffleStartId": 0})", "/Levels", "at least one"},
        {"MalformedAddress", levels + R"("Levels": ["levels/a", "/levels/b"]})", "/Levels/1", "address"},
        {"NegativeStart", levels + R"("Levels": ["levels/a"], "_shuffleStartId": -1})", "/_shuffleStartId",
         "-1"},
        {"EmptySceneList", scenes + R"("SceneNames": []})", "/SceneNames", "at least one"},
        {"EmptySceneName", scenes + R"("SceneNames": ["Level_1", ""]})", "/SceneNames/1", "empty"},
        // Refused while reading.
        {"UnknownStrategy", levels + R"("Levels": ["levels/a"], "_overfillStrategy": "Random"})",
         "/_overfillStrategy", R"("PureRandom" (1))"},
        {"StrategyByNumber", levels + R"("Levels": ["levels/a"], "_overfillStrategy": 3})",
         "/_overfillStrategy", R"("Shuffled" (2))"},
        {"LevelNotAString", levels + R"("Levels": ["levels/a", 2]})", "/Levels/1", "an asset address"},
        {"UnknownSwitchMode", scenes + R"("SceneNames": ["A"], "SwitchMode": "Active"})", "/SwitchMode",
         "SetLevelSceneAsActive"},
    };
    for (const BrokenDocument& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new sandbox and a new error list for each case let the same path be reused and keep
        // the count of errors to one document.
        ContentSandbox sandbox(Registry());
        sandbox.Write("config/t.json", c.Text);
        Engine::ContentErrors errors;
        EXPECT_EQ(sandbox.Content().LoadAsset("config/t", errors), nullptr);
        ExpectOneError(errors, "config/t.json", c.Pointer, c.Message);
    }
}

} // namespace
