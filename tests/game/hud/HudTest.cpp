// The HUD pieces: level and world labels, the level progress bars and their decider, the level
// deciders, and the kill-progress slider fed by UpdateLevelProgressUISystem.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/GameConfigAsset.h"
#include "data/config/SpawnConfig.h"
#include "data/progress/ProgressionInfo.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/hud/HudComponents.h"
#include "game/hud/LevelPanels.h"
#include "game/hud/UpdateLevelProgressUISystem.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using Modules::PlayerLevel::ProgressionInfo;
using namespace Modules::RP::UI;
using namespace Modules::RP::UI::SceneComponents;

// Checks HUD widgets by setting the global level, asking each widget to refresh and reading back
// its text, size or active state. This base supplies a scene and a config in which the first world
// has 5 levels and each later one 10; its destructor sets the level back to 0 so that tests do not
// affect each other. KillProgress adds an ECS world and a tween manager, where signals make the
// system count enemies and kills and move a slider.
struct Hud {
    Hud() {
        scenes.CreateScene("Game", 1);
        config->FirstWorldLevels = 5;
        config->NextWorldEachLevel = 10;
    }
    ~Hud() { ProgressionInfo::CurrentLevel = 0; }
    Engine::Text& Label() { return scenes.CreateObject("Label").AddComponent<Engine::Text>(); }

    Engine::SceneManager scenes;
    std::shared_ptr<Modules::RP::Data::GameConfigAsset> config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
};

struct LabelCase {
    int Level; // index, from 0
    bool World;
    bool Suffix;
    std::string Expected;
};

TEST(CurrentLevelPanel, ShowsThePlaceInTheWorldOrTheWorld) {
    Hud h;
    // Level 7 lies past the 5 of world 1, so 7 - 5 = 2 is its index and 3 its place, out of 10.
    // Level 15 has 10 levels behind it after world 1, one whole world, so it opens world 3. The
    // last case shows that a world panel ignores the suffix flag.
    const std::vector<LabelCase> cases = {
        {0, false, true, "LEVEL 1/5"},  {4, false, true, "LEVEL 5/5"},   {5, false, true, "LEVEL 1/10"},
        {7, false, true, "LEVEL 3/10"}, {7, false, false, "LEVEL 3"},    {0, true, false, "LEVEL 1"},
        {5, true, false, "LEVEL 2"},    {15, true, true, "LEVEL 3"},
    };
    Engine::Text& label = h.Label();
    auto& panel = label.GetSceneObject().AddComponent<CurrentLevelPanel>();
    panel._view = label;
    panel._levelPrefix = "LEVEL ";
    panel._config = h.config;
    // One panel serves all cases, so UpdateView must read the level and both flags afresh and
    // replace the whole text.
    for (const LabelCase& c : cases) {
        ProgressionInfo::CurrentLevel = c.Level;
        panel._IsWorldPanel = c.World;
        panel._showSuffix = c.Suffix;
        panel.UpdateView();
        EXPECT_EQ(label.Content, c.Expected) << "level index " << c.Level;
    }
}

TEST(LevelProgressBarUI, FillWidthFollowsThePlaceInTheWorld) {
    Hud h;
    Engine::SceneObject& barObject = h.scenes.CreateObject("Bar");
    barObject.SetActive(false); // wakes once its fields are set, as content builds it
    auto& fill = h.scenes.CreateObject("Fill", &barObject).AddComponent<Engine::RectTransform>();
    fill.SizeDelta = {500.0f, 20.0f};
    auto& bar = barObject.AddComponent<LevelProgressBarUI>();
    bar._fill = fill;
    bar._config = h.config;
    bar._firstLevelValue = 40.0f;
    bar._base = 100.0f;
    bar._levelStep = 50.0f;
    barObject.SetActive(true);
    // Waking overwrites both sides of the 500 × 20 set above, so the size authored on the fill
    // does not matter.
    EXPECT_EQ(fill.SizeDelta, glm::vec2(0.0f, 74.0f)) << "starts empty, 74 tall";
    // The first place in a world has a fixed width of 40; others get 100 + 50 × index within the
    // world. Level 3 gives 100 + 150 = 250, and so does level 8, which is index 3 of world 2.
    // Level 5 opens world 2 and falls back to 40.
    const std::vector<std::pair<int, float>> cases = {{0, 40.0f}, {1, 150.0f}, {3, 250.0f}, {5, 40.0f}, {8, 250.0f}};
    for (const auto& [level, width] : cases) {
        ProgressionInfo::CurrentLevel = level;
        bar.UpdateView();
        EXPECT_EQ(fill.SizeDelta, glm::vec2(width, 74.0f)) << "level index " << level;
    }
}

TEST(LevelProgressBarUIShowDecider, ShowsTheFirstWorldsBarInWorldOneOnly) {
    Hud h;
    // Both bars get the same numbers, so the widths below depend only on the level's place in its
    // world.
    auto make = [&](const char* name) -> LevelProgressBarUI& {
        Engine::SceneObject& object = h.scenes.CreateObject(name);
        auto& bar = object.AddComponent<LevelProgressBarUI>();
        bar._fill = h.scenes.CreateObject("Fill", &object).AddComponent<Engine::RectTransform>();
        bar._config = h.config;
        bar._firstLevelValue = 10.0f;
        bar._base = 100.0f;
        bar._levelStep = 20.0f;
        return bar;
    };
    LevelProgressBarUI& five = make("Five");
    LevelProgressBarUI& ten = make("Ten");
    auto& decider = h.scenes.CreateObject("Decider").AddComponent<LevelProgressBarUIShowDecider>();
    decider._5Waves = five;
    decider._10Waves = ten;
    decider._config = h.config;
    ProgressionInfo::CurrentLevel = 2;
    decider.UpdateView();
    EXPECT_TRUE(five.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(ten.GetSceneObject().ActiveSelf());
    // The decider also refreshes the bar it shows, as the test never calls UpdateView on a bar:
    // 100 + 20 × 2 = 140. Level 6 is index 1 of world 2 and gives 120 further down.
    EXPECT_EQ(five._fill.Get()->SizeDelta.x, 140.0f);
    ProgressionInfo::CurrentLevel = 6;
    decider.UpdateView();
    EXPECT_FALSE(five.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(ten.GetSceneObject().ActiveSelf());
    EXPECT_EQ(ten._fill.Get()->SizeDelta.x, 120.0f);
}

TEST(LevelDeciders, PickTheTextAndTheObjectByLevel) {
    Hud h;
    Engine::Text& label = h.Label();
    auto& text = label.GetSceneObject().AddComponent<ChangeTextDecider>();
    text._text = label;
    text._config = h.config;
    text._originText = "Next level";
    text._changeToText = "New world!";
    auto& elements = h.scenes.CreateObject("Elements").AddComponent<ShowElementDecider>();
    Engine::SceneObject& before = h.scenes.CreateObject("Before");
    Engine::SceneObject& after = h.scenes.CreateObject("After");
    elements._showBefore = &before;
    elements._showAfter = &after;
    elements._levelToShow = 3;
    // Two separate rules read the same level. The text changes on the first level of a world, here
    // 0 and 5; the objects swap once at _levelToShow and stay swapped from 3 on.
    for (int level : {0, 1, 2, 3, 4, 5}) {
        ProgressionInfo::CurrentLevel = level;
        text.Show();
        elements.Show();
        EXPECT_EQ(label.Content, level == 0 || level == 5 ? "New world!" : "Next level") << level;
        EXPECT_EQ(before.ActiveSelf(), level < 3) << level;
        EXPECT_EQ(after.ActiveSelf(), level >= 3) << level;
    }
}

// The system with one slider screen and a spawn area of 12 enemies (14 from the third world on).
struct KillProgress : Hud {
    KillProgress() {
        Modules::RP::Data::SpawnWave wave;
        wave.SpawnCount = 12;
        spawn->Waves = {wave};
        Modules::RP::Data::SpawnWave extra;
        extra.SpawnCount = 2;
        spawn->AdditionalWaves = {extra};
        // Config and system both have to be in place before Init.
        game.Inject<Modules::RP::Data::GameConfig>(*config);
        system = &game.Add<Systems::UpdateLevelProgressUISystem>();
        game.Init();
        Engine::SceneObject& object = scenes.CreateObject("Progress");
        slider = &object.AddComponent<Engine::Slider>();
        progress = &object.AddComponent<LevelProgressUI>();
        progress->_progress = *slider;
        // Registers the slider screen on an entity of its own, which is how the system finds it;
        // the spawn area goes on another entity.
        progress->Init(world, world.NewEntity());
        world.Get<Modules::RP::Enemy::Components::SpawnBox>(world.NewEntity()).Config = spawn;
    }
    void Spawned() { world.Get<Modules::LevelSpawner::LevelSpawnedSignal>(world.NewEntity()); }
    // Makes enemies that die in the same frame. The system counts by the signal, so the signals
    // must be removed before the next Run or the same deaths are counted again.
    void Kill(int n) {
        for (int i = 0; i < n; ++i) {
            const int e = world.NewEntity();
            world.Get<Modules::RP::Enemy::Components::Enemy>(e);
            world.Get<Modules::RP::Components::DestroySignal>(e);
        }
    }
    // A frame, the slider's tween run out, and the frame's signals removed.
    void Step() {
        game.Run();
        // 0.25 s is the full length of the slider's tween, so the value after a Step is final.
        tweens.Update(0.25f);
        world.GetPool<Modules::RP::Components::DestroySignal>().DelAll();
        world.GetPool<Modules::LevelSpawner::LevelSpawnedSignal>().DelAll();
    }

    Engine::TweenManager tweens;
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    std::shared_ptr<Modules::RP::Data::SpawnConfig> spawn = std::make_shared<Modules::RP::Data::SpawnConfig>();
    Systems::UpdateLevelProgressUISystem* system = nullptr;
    Engine::Slider* slider = nullptr;
    LevelProgressUI* progress = nullptr;
};

TEST(KillProgress, TheSliderFollowsTheKillsOfTheSpawnedLevel) {
    KillProgress k;
    k.Spawned();
    k.Step();
    EXPECT_EQ(k.system->NumberOfEnemiesSpawn(), 12);
    k.Kill(3);
    // Run and Update are called separately here, because Step would finish the tween and hide the
    // values in between. 3 of 12 kills aim at 0.25.
    k.game.Run();
    EXPECT_LT(k.slider->GetValue(), 0.25f) << "tweened, not set at once";
    k.tweens.Update(0.1f);
    EXPECT_GT(k.slider->GetValue(), 0.0f);
    k.tweens.Update(0.15f);
    EXPECT_FLOAT_EQ(k.slider->GetValue(), 0.25f);
    k.world.GetPool<Modules::RP::Components::DestroySignal>().DelAll();
    k.Kill(3);
    // Starts the tween towards 6 / 12 and gives it no time, so it is still running when the next
    // deaths arrive.
    k.game.Run();
    k.world.GetPool<Modules::RP::Components::DestroySignal>().DelAll();
    k.Kill(6); // the next frame's deaths complete the running tween first
    k.game.Run();
    EXPECT_FLOAT_EQ(k.slider->GetValue(), 0.5f) << "the 6 of 12 tween was completed";
    k.tweens.Update(0.25f);
    k.world.GetPool<Modules::RP::Components::DestroySignal>().DelAll();
    EXPECT_FLOAT_EQ(k.slider->GetValue(), 1.0f);
    EXPECT_EQ(k.system->KilledEnemies(), 12);

    // Showing the screen again empties the slider at once, with no tween.
    k.progress->OnShow();
    EXPECT_EQ(k.slider->GetValue(), 0.0f);
    ProgressionInfo::CurrentLevel = 15; // world 3: the additional waves count
    k.Spawned();
    // Spawn signal and deaths share one frame: the count has to be reset before these 7 are added,
    // giving 7 / 14 = 0.5. The other order would lose them.
    k.Kill(7);
    k.Step();
    EXPECT_EQ(k.system->NumberOfEnemiesSpawn(), 14);
    EXPECT_EQ(k.system->KilledEnemies(), 7) << "a new level starts the count again";
    EXPECT_FLOAT_EQ(k.slider->GetValue(), 0.5f);
}

} // namespace
