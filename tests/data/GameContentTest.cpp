/*
 * Loads the game's real documents from the source tree, so an edit to the content can fail these
 * tests without any change in code. OwnDocuments lists the addresses, and the fixture supplies a
 * database whose registry knows the data, level and audio types. One test asks that each document
 * loads without errors; the other looks into the game configuration and the level catalogue for
 * what the game relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/Registration.h"
#include "data/config/GameConfigAsset.h"
#include "levels/LevelsCollectionAsset.h"
#include "levels/Registration.h"
#include "platform/audio/Registration.h"
#include "platform/content/ContentDatabase.h"

namespace {

using Modules::LevelSpawner::LevelsCollectionAsset;
using Modules::RP::Data::EnemyTypes;
using Modules::RP::Data::GameConfigAsset;

const std::filesystem::path ContentRoot = std::filesystem::path(RAMPART_SOURCE_DIR) / "content";

// The configuration documents of the game that these modules own: the game configuration, the level
// catalogue and the sound clips.
std::vector<std::string> OwnDocuments() {
    // Sounds are found by listing their folder, so a new clip is covered without a change here.
    // Subfolders are not searched, and a missing folder throws.
    std::vector<std::string> addresses = {"config/game", "config/levels"};
    for (const auto& entry : std::filesystem::directory_iterator(ContentRoot / "sounds"))
        if (entry.path().extension() == ".json")
            addresses.push_back("sounds/" + entry.path().stem().string());
    return addresses;
}

class GameContent : public ::testing::Test {
protected:
    GameContent() : content(ContentRoot, Registry()) {}

    static const Engine::ComponentRegistry& Registry() {
        // Shared by the fixtures and never deleted, while each test gets a database of its own.
        static const Engine::ComponentRegistry* registry = [] {
            auto* reg = new Engine::ComponentRegistry();
            Modules::RP::Data::RegisterDataTypes(*reg);
            Modules::LevelSpawner::RegisterLevelTypes(*reg);
            Engine::RegisterAudioTypes(*reg);
            return reg;
        }();
        return *registry;
    }

    Engine::ContentDatabase content;
};

TEST_F(GameContent, EveryConfigurationDocumentLoadsCleanly) {
    const std::vector<std::string> addresses = OwnDocuments();
    // Two addresses are fixed, so this demands at least one sound; an empty folder would otherwise
    // go unnoticed.
    EXPECT_GE(addresses.size(), 3u);
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // A new list for each document, so the errors of one are not counted against the next.
        Engine::ContentErrors errors;
        EXPECT_NE(content.LoadAsset(address, errors), nullptr);
        EXPECT_TRUE(errors.Empty()) << errors.Format();
    }
}

TEST_F(GameContent, TheGameConfigurationCoversWhatTheGameUses) {
    Engine::ContentErrors errors;
    const auto config = content.LoadAsset<GameConfigAsset>("config/game", errors);
    ASSERT_NE(config, nullptr) << errors.Format();
    // Casting each number below the count relies on the enemy types being numbered from 0 without
    // gaps.
    for (int32_t type = 0; type < Modules::RP::Data::EnemyTypesCount; ++type)
        EXPECT_TRUE(config->HasEnemyConfig(static_cast<EnemyTypes>(type))) << type;
    // The arrow leaves at its start height, arcs above it and comes down onto the aim point.
    EXPECT_FLOAT_EQ(config->FlyCurve.Evaluate(0.0f), 1.0f);
    EXPECT_GT(config->FlyCurve.Evaluate(0.4f), 1.0f);
    EXPECT_FLOAT_EQ(config->FlyCurve.Evaluate(1.0f), 0.0f);

    const auto levels = content.LoadAsset<LevelsCollectionAsset>("config/levels", errors);
    ASSERT_NE(levels, nullptr) << errors.Format();
    EXPECT_GE(levels->Levels.size(), 3u);
}

} // namespace
