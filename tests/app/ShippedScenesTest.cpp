// What the shipped scenes and screens hold: every scene component that the game expects to find there.
// Systems and screens often skip a piece they cannot find, so a piece left out of the content shows
// as a feature that quietly does nothing (no sound, no wallet label); these rows name each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/GameHarness.h"
#include "feedback/SoundController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"

namespace {

const std::filesystem::path Content = std::filesystem::path(RAMPART_SOURCE_DIR) / "content";

nlohmann::json Load(const std::string& address) {
    std::ifstream in(Content / (address + ".json"));
    EXPECT_TRUE(in) << address;
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

// Components of one of `types` in an object tree, template instances included.
int CountIn(const nlohmann::json& object, const std::set<std::string>& types) {
    int count = 0;
    if (object.contains("template")) count += CountIn(Load(object["template"].get<std::string>()), types);
    for (const auto& component : object.value("components", nlohmann::json::array()))
        count += types.count(component.value("type", "")) ? 1 : 0;
    for (const auto& child : object.value("children", nlohmann::json::array()))
        count += CountIn(child, types);
    return count;
}

const char* const Screens[] = {"screens/start",        "screens/gameplay",     "screens/level_completed",
                               "screens/level_failed", "screens/bonus_choice", "screens/barrel_shop"};
// The document that stands for all screens together, for pieces whose screen is the authors' choice.
constexpr const char* AnyScreen = "screens/*";

// Components of one of `types` ("A|B": either) in a scene's or a template's whole tree.
int Count(const std::string& address, const std::string& types) {
    if (address == AnyScreen) {
        int count = 0;
        for (const char* screen : Screens) count += Count(screen, types);
        return count;
    }
    std::set<std::string> names;
    std::stringstream list(types);
    for (std::string name; std::getline(list, name, '|');) names.insert(name);
    const nlohmann::json document = Load(address);
    if (document.value("kind", "") != "scene") return CountIn(document, names);
    int count = 0;
    for (const auto& object : document.value("objects", nlohmann::json::array()))
        count += CountIn(object, names);
    return count;
}

struct Row {
    const char* Document;
    const char* Type;
    int Min;
    int Max;
};
constexpr int Many = INT_MAX;
const char* const Switchers =
    "ActiveSwitcher|CanvasSwitcher|RaycasterSwitcher|MoveScreenSwitch|SleepSwithcer|"
    "AnimatorScreenSwitch|SoundSwitcher|VibroSwitcher";

void Check(const Row& row) {
    const int count = Count(row.Document, row.Type);
    if (count < row.Min || count > row.Max)
        ADD_FAILURE() << row.Document << " holds " << count << " " << row.Type << ", expected "
                      << (row.Max == Many      ? "at least " + std::to_string(row.Min)
                          : row.Min == row.Max ? std::to_string(row.Min)
                                               : std::to_string(row.Min) + " to " + std::to_string(row.Max));
}

// Pieces in the content today.
const Row Present[] = {
    {"scenes/app", "AppContainer", 1, 1},
    {"scenes/app", "AppStartup", 1, 1},
    {"scenes/app", "VibroSettingsInstaller", 1, 1},
    {"scenes/app", "CurrencyInstaller", 1, 1},
    {"scenes/game", "EcsStartup", 1, 1},
    {"scenes/game", "SoundController", 1, 1},
    {"scenes/game", "AudioSource", 1, Many},
    {"scenes/game", "UICoreSystemsProvider", 1, 1},
    {"scenes/game", "LevelSpawnerProvider", 1, 1},
    {"scenes/game", "CameraUtilsProvider", 1, 1},
    {"scenes/game", "AnimatedLevelLoadingView", 1, 1},
    {"scenes/game", "Myscreenshot", 1, 1},
    {"screens/start", "TTSButton", 1, 1},
    {"screens/start", "TapTutorialHand", 1, 1},
    {"screens/gameplay", "JoystickPanel", 1, 1},
    {"screens/level_completed", "StateTransitionButton", 1, Many},
    {"screens/level_failed", "StateTransitionButton", 1, Many},
    {"templates/levels/level_1", "TutorialLevelComponent", 1, 1},
    {"templates/levels/level_2", "TutorialLevelComponent", 1, 1},
    {"templates/levels/level_2", "TutorialLadder", 1, 1},
    {"templates/levels/level_2", "LadderTemplate", 1, 1},
    {"screens/level_completed", "TutorialHand", 1, 1},
    {AnyScreen, "WalletUI", 1, Many},
    {AnyScreen, "LevelProgressUI", 1, Many},
    {AnyScreen, "LadderDangerUI", 1, 1},
    {AnyScreen, "UpgradesShopUI", 1, 1},
    {AnyScreen, "UpgradesButtonUI", 3, 3}, // health, damage and money
    {"screens/bonus_choice", "ChooseBonusUI", 1, 1},
    {"screens/bonus_choice", "BonusButtonUI", 3, 3},
    {"screens/barrel_shop", "BarrelShopUI", 1, 1},
    {"screens/barrel_shop", "BuyBarrelButton", 3, 3},
    {"screens/gameplay", "PauseButton", 1, 1},
    {"screens/gameplay", "VibroSwitchButton", 1, 1},
    {"screens/gameplay", "MusicSwitchButton", 1, 1},
};

TEST(ShippedScenes, HoldWhatTheGameLooksFor) {
    for (const Row& row : Present) Check(row);
    for (const char* screen : Screens) {
        Check({screen, "ECSUIScreen", 1, 1});
        Check({screen, Switchers, 1, Many}); // shown and hidden through a chain
    }
}

TEST(ShippedScenes, TheGameSceneHasOneSoundControllerThatPlaysTheGamesSounds) {
    App::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.TapIntoPlay());
    const auto controllers = game.GetRuntime().GetScenes().FindObjectsOfType<Modules::RP::SoundController>();
    ASSERT_EQ(controllers.size(), 1u);
    const Modules::RP::SoundController& sound = *controllers[0];
    EXPECT_EQ(Modules::RP::SoundController::Instance(), &sound);
    EXPECT_TRUE(sound.SoundEnabled);
    ASSERT_FALSE(sound._audioSource.empty());
    for (const auto& source : sound._audioSource) EXPECT_NE(source.Get(), nullptr);
    for (const auto* clip :
         {&sound._click, &sound._shoot, &sound._hit, &sound._playerHit, &sound._activeObject,
          &sound._levelWin, &sound._levelFail, &sound._coin, &sound._onLadderFall})
        EXPECT_NE(*clip, nullptr);

    auto* backend = dynamic_cast<Engine::SilentAudioBackend*>(&Engine::Audio::GetBackend());
    ASSERT_NE(backend, nullptr);
    backend->ClearRecord();
    game.Advance(3.0); // the archer shoots the first level's tutorial enemies
    EXPECT_GT(backend->PlayCount("shoot"), 0);
    EXPECT_GT(backend->PlayCount("hit"), 0);
}

} // namespace
