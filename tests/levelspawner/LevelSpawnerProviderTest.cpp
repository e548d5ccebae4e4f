// The level spawner's group as the provider assembles it, its registration, and the animated
// loading view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelSpawnerStage.h"
#include "levels/AdditiveSceneModeSpawnConfigAsset.h"
#include "levels/LevelsCollectionAsset.h"
#include "levels/Registration.h"
#include "levelspawner/AnimatedLevelLoadingView.h"
#include "levelspawner/Registration.h"
#include "platform/anim/Registration.h"
#include "platform/content/Instantiate.h"
#include "platform/ui/Registration.h"

namespace {

using namespace Modules::LevelSpawner;
using LevelSpawnerTest::Stage;
using ::testing::ElementsAre;

// Configured false leaves both catalogues unset. Spawner is the name the group must list for its
// spawner.
struct GroupCase {
    std::string Name;
    LevelSpawnerMode Mode;
    bool Configured;
    std::string Spawner; // empty: no spawner
};

class ProviderGroup : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ProviderGroup, HoldsTheSpawnerOfTheModeBetweenTheSignalRemovals) {
    const GroupCase& c = GetParam();
    Stage stage;
    Engine::Log::ScopedCapture log;
    auto levels = std::make_shared<LevelsCollectionAsset>();
    levels->Levels = {"levels/first"};
    // Index 5 lies outside a catalogue of one entry, so initialising corrects it to 0. That makes
    // the number a marker of which catalogue was initialised; both start out with it.
    levels->_shuffleStartId = 5;
    auto scenes = std::make_shared<AdditiveSceneMode::AdditiveSceneModeSpawnConfigAsset>();
    scenes->SceneNames = {"LevelA"};
    scenes->_shuffleStartId = 5;
    auto& provider = stage.Scenes.CreateObject("Spawner").AddComponent<LevelSpawnerProvider>();
    provider._spawnerMode = c.Mode;
    // Both catalogues are set whichever mode is chosen, so the test can see that the one not in
    // use is left untouched.
    if (c.Configured) {
        provider._levels = levels;
        provider._additiveSceneSpawnerConfig = scenes;
    }
    Ecs::World world;
    Ecs::Systems main(world), endFrame(world, "EndFrame");
    std::unique_ptr<Ecs::Systems> group = provider.GetSystems(world, endFrame, main);

    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "LevelSpawner");
    std::vector<std::string> expected = {"DelHere Modules::LevelSpawner::LevelSpawnedSignal",
                                         "DelHere Modules::LevelSpawner::SpawnLevelSignal",
                                         "Modules::LevelSpawner::SpawnedLevelCleanupSystem"};
    // The spawner belongs between the two removals. Last frame's announcement is dropped before it
    // runs, so a new one survives until the next frame; a request is dropped after it runs, so the
    // spawner sees it exactly once.
    if (!c.Spawner.empty()) expected.insert(expected.begin() + 1, c.Spawner);
    EXPECT_EQ(group->Describe(), expected);
    EXPECT_TRUE(endFrame.Describe().empty()) << "both signals are removed inside the group";
    EXPECT_EQ(log.Count("LevelSpawnerProvider on \"Spawner\""), c.Configured ? 0 : 1);
    // Only the configuration of the chosen mode is initialised (its start index corrected to 0).
    EXPECT_EQ(levels->_shuffleStartId, c.Configured && c.Mode == LevelSpawnerMode::addresable ? 0 : 5);
    EXPECT_EQ(scenes->_shuffleStartId, c.Configured && c.Mode == LevelSpawnerMode::sceneAdditive ? 0 : 5);

    // It runs, also without a spawner: a request is then removed unanswered.
    Modules::Utils::TimeService time;
    // The group is moved into the main systems, so everything asked of it has to come before this
    // line. The time service is injected before Init and the first Run.
    main.Add(std::move(group));
    main.Inject(time);
    main.Init();
    // The request is placed by hand on a new entity. No loading view was given to the provider, so
    // the configured cases also show that a request runs without one.
    world.Get<SpawnLevelSignal>(world.NewEntity()).LevelID = 0;
    main.Run();
    EXPECT_EQ(world.GetPool<SpawnLevelSignal>().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProviderGroup,
    ::testing::Values(GroupCase{"Addressable", LevelSpawnerMode::addresable, true,
                                "Modules::LevelSpawner::AddressableLevelSpawner"},
                      GroupCase{"Additive", LevelSpawnerMode::sceneAdditive, true,
                                "Modules::LevelSpawner::AdditiveSceneMode::AdditiveSceneLoadSpawner"},
                      GroupCase{"AddressableWithoutLevels", LevelSpawnerMode::addresable, false, ""},
                      GroupCase{"AdditiveWithoutConfig", LevelSpawnerMode::sceneAdditive, false, ""}),
    [](const auto& info) { return info.param.Name; });

// A loading screen as content authors it: the provider on the UI root refers to the level catalogue
// by address and to the animated view on a child, which drives an animator and a slider.
class AuthoredLoadingView : public ::testing::Test {
protected:
    // All component types must be registered before Load reads a template that names them. The
    // animator and catalogue files are written here because the template refers to them by
    // address.
    AuthoredLoadingView() {
        Engine::RegisterAnimTypes(Registry);
        Engine::RegisterUiTypes(Registry);
        Modules::ViewHub::RegisterViewTypes(Registry);
        RegisterLevelTypes(Registry);
        RegisterLevelSpawnerTypes(Registry);
        Root.Write("anim/loading.json", R"({"kind": "animator", "layers": [{"name": "Base", "states": [
            {"name": "Idle", "length": 1}, {"name": "Show", "length": 0.5}, {"name": "Hide", "length": 0.5}]}]})");
        Root.Write("config/levels.json", R"({"kind": "asset", "type": "LevelsCollectionAsset",
            "_overfillStrategy": "Loop", "Levels": ["levels/first", "levels/second"]})");
    }
    void Load(bool hasProgressView) {
        // Set before Document is called, which writes the flag into the template text.
        HasProgressView = hasProgressView;
        Root.Write("ui/loading.json", Document());
        Content = std::make_unique<Engine::ContentDatabase>(Root.Root(), Registry);
        auto loaded = Content->LoadTemplate("ui/loading");
        // A failed assertion leaves Load but not the test that called it; Provider and View then
        // keep their null values.
        ASSERT_NE(loaded, nullptr);
        Engine::SceneObject* ui = Engine::Instantiate(Scenes, *loaded);
        ASSERT_NE(ui, nullptr);
        Provider = ui->GetComponent<LevelSpawnerProvider>();
        View = ui->Find("Loading")->GetComponent<AnimatedLevelLoadingView>();
        ASSERT_NE(Provider, nullptr);
        ASSERT_NE(View, nullptr);
    }
    // "Loading" names the child object and "." the object that holds the component. The slider
    // starts at 0.7, a value the tests never record, so an untouched slider can be told from one
    // that was reset or driven.
    std::string Document() const {
        return R"({"kind": "template", "name": "UI", "components": [
            {"type": "LevelSpawnerProvider", "_spawnerMode": "addresable", "_levels": "config/levels",
             "_levelLoadingView": {"object": "Loading"}}],
          "children": [{"name": "Loading", "components": [
            {"type": "Animator", "Controller": "anim/loading"},
            {"type": "Slider", "Value": 0.7},
            {"type": "AnimatedLevelLoadingView", "_animator": {"object": "."}, "_progress": {"object": "."},
             "_hasProgressView": )" +
               std::string(HasProgressView ? "true" : "false") + R"(}]}]})";
    }
    // Layer 0 is the only layer of the animator written in the constructor.
    std::string State() const { return View->_animator->GetCurrentStateInfo(0).Name; }
    float Slider() const { return View->_progress->GetValue(); }

    // The content root and the registry are declared before the database built from them, so they
    // are destroyed after it.
    TempContentRoot Root;
    Engine::ComponentRegistry Registry;
    Engine::MemoryKeyValueStore Store;
    Engine::SceneManager Scenes;
    Engine::Scene& Scene = Scenes.CreateScene("Main", 0);
    std::unique_ptr<Engine::ContentDatabase> Content;
    bool HasProgressView = true;
    LevelSpawnerProvider* Provider = nullptr;
    AnimatedLevelLoadingView* View = nullptr;
};

TEST_F(AuthoredLoadingView, FieldsResolveAndTheFirstShowOnlyEnablesTheView) {
    Load(true);
    EXPECT_EQ(Provider->_spawnerMode, LevelSpawnerMode::addresable);
    ASSERT_NE(Provider->_levels, nullptr);
    EXPECT_THAT(Provider->_levels->Levels, ElementsAre("levels/first", "levels/second"));
    EXPECT_EQ(Provider->_levelLoadingView.Get(), View);
    EXPECT_EQ(View->_showCode, "Show");
    EXPECT_EQ(View->_hideCode, "Hide");
    // The view counts as shown from the start. This is why the first Show below plays no animation
    // and only activates the object.
    EXPECT_TRUE(View->_shown);

    // Switched off by hand so that Show has something to activate; the activation is also what
    // takes the slider from 0.7 to 0.
    View->GetSceneObject().SetActive(false);
    View->Show();
    EXPECT_TRUE(View->GetSceneObject().ActiveSelf());
    EXPECT_EQ(State(), "Idle") << "already shown: no show animation";
    EXPECT_FLOAT_EQ(Slider(), 0.0f) << "enabling resets the bar";
    View->RecordProgress(0.4f);
    EXPECT_FLOAT_EQ(Slider(), 0.4f);

    View->Hide();
    EXPECT_EQ(State(), "Hide");
    // Clearing this flag at once lets the next Show play its animation, even though the object is
    // still active.
    EXPECT_FALSE(View->_shown);
    EXPECT_TRUE(View->GetSceneObject().ActiveSelf()) << "the hide animation disables the view at its end";
    View->Show();
    EXPECT_EQ(State(), "Show");
    EXPECT_TRUE(View->_shown);
    // No clip event fires in this test, so the method is called by name directly, and the result
    // confirms that the name was found.
    EXPECT_TRUE(View->CallMethod("Disable")) << "callable by name from a clip event";
    EXPECT_FALSE(View->GetSceneObject().ActiveSelf());
}

TEST_F(AuthoredLoadingView, WithoutAProgressViewTheSliderIsLeftAlone) {
    Load(false);
    View->Show();
    View->RecordProgress(0.4f);
    // Still the authored value: the slider is assigned to the view, but with the flag off the
    // recorded 0.4 doesn't reach it.
    EXPECT_FLOAT_EQ(Slider(), 0.7f);
}

} // namespace
