#pragma once
// Shared pieces of the level-spawner tests: a small content folder with three level templates and two
// level scenes holding view elements, a scene with a frame loop (0.05 s per frame), the asset and
// scene loaders made current for the app, and a start-up object whose only provider is the level
// spawner's. A recording loading view tells what the spawner showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/AssetLoading.h"
#include "core/app/SceneLoading.h"
#include "core/ecs/EcsStartup.h"
#include "levelspawner/Components.h"
#include "levelspawner/LevelLoadingView.h"
#include "levelspawner/LevelSpawnerProvider.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/TempContentRoot.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "view/Registration.h"
#include "view/SceneView.h"
#include "view/ViewElement.h"

namespace LevelSpawnerTest {

// A level template: a root with a view element, an active child with one, an inactive child with
// one and a child whose view element is disabled.
inline std::string LevelTemplate(const std::string& name) {
    return R"({"kind": "template", "name": ")" + name + R"(", "components": [{"type": "ViewElement"}],
      "children": [
        {"name": "Gate", "components": [{"type": "ViewElement"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "ViewElement"}]},
        {"name": "Off", "components": [{"type": "ViewElement", "enabled": false}]}
      ]})";
}

// A level scene: two root objects with a view element each (one also on a child), and one without.
inline std::string LevelScene(const std::string& prefix) {
    return R"({"kind": "scene", "objects": [
      {"name": ")" +
           prefix + R"(Wall", "components": [{"type": "ViewElement"}],
       "children": [{"name": "Tower", "components": [{"type": "ViewElement"}]}]},
      {"name": ")" +
           prefix + R"(Light"},
      {"name": ")" +
           prefix + R"(Spawn", "components": [{"type": "ViewElement"}]}
    ]})";
}

// Records the calls a level spawner makes on its loading view.
class RecordingLoadingView : public Modules::LevelSpawner::LevelLoadingView {
public:
    void Show() override { Calls.push_back("Show"); }
    void Hide() override { Calls.push_back("Hide"); }
    void RecordProgress(float progress) override { Progress.push_back(progress); }

    std::vector<std::string> Calls;
    std::vector<float> Progress;
};

inline Engine::ClockConfig Frames20PerSecond() {
    Engine::ClockConfig config;
    config.FrameTime = 0.05;
    config.FixedDeltaTime = 0.05;
    return config;
}

class Stage {
public:
    Stage() {
        Modules::ViewHub::RegisterViewTypes(Registry);
        Root.Write("levels/first.json", LevelTemplate("First"));
        Root.Write("levels/second.json", LevelTemplate("Second"));
        Root.Write("levels/third.json", LevelTemplate("Third"));
        Root.Write("scenes/main.json", R"({"kind": "scene", "objects": []})");
        Root.Write("scenes/level_a.json", LevelScene("A"));
        Root.Write("scenes/level_b.json", LevelScene("B"));
        Root.Write("build.json", R"({"kind": "build",
          "scenes": [{"name": "Main", "scene": "scenes/main"}],
          "levels": [{"name": "LevelA", "scene": "scenes/level_a"}, {"name": "LevelB", "scene": "scenes/level_b"}]})");
        TempContentRoot::WriteFile(Root.Outside() / "stolen.json", LevelTemplate("Stolen"));
        // A well-formed address whose file is a link leading out of the content folder.
        std::filesystem::create_symlink(Root.Outside() / "stolen.json", Root.Root() / "levels/escape.json");
        Engine::SetPrefs(&Store);
        Content = std::make_unique<Engine::ContentDatabase>(Root.Root(), Registry);
        Content->SetSceneManager(&Scenes);
        AssetLoader = std::make_unique<Engine::AssetLoader>(*Content);
        AssetLoader->Attach(Frame);
        SceneLoader = std::make_unique<Engine::SceneLoader>(*Content, Scenes);
        SceneLoader->Attach(Frame);
        Modules::App::SetAssetLoader(AssetLoader.get());
        Modules::App::SetSceneLoader(SceneLoader.get());
    }
    ~Stage() {
        // Scene objects (and with them the world) go while the loaders still exist.
        while (Scenes.GetSceneCount() > 0) Scenes.UnloadSceneNow(Scenes.GetSceneAt(0));
        Modules::App::SetAssetLoader(nullptr);
        Modules::App::SetSceneLoader(nullptr);
        Content->SetSceneManager(nullptr);
        Engine::SetPrefs(nullptr);
    }

    // Builds the provider (configured by `configure`) and the start-up object that runs it.
    void Start(const std::function<void(Modules::LevelSpawner::LevelSpawnerProvider&)>& configure) {
        Engine::SceneObject& host = Scenes.CreateObject("LevelSpawner");
        View = &Scenes.CreateObject("Loading").AddComponent<RecordingLoadingView>();
        Provider = &host.AddComponent<Modules::LevelSpawner::LevelSpawnerProvider>();
        Provider->_levelLoadingView = View;
        configure(*Provider);
        Engine::SceneObject& startupObject = Scenes.CreateObject("EcsStartup");
        startupObject.SetActive(false);
        Startup = &startupObject.AddComponent<Modules::Root::ECS::EcsStartup>();
        Startup->_systemProviders = {
            Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(Provider))};
        startupObject.SetActive(true);
    }

    Ecs::World& World() const { return *Startup->GetWorld(); }
    float Now() const { return Startup->GetTimeService()->Time; }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame.Tick();
    }
    // Raises a spawn request on an entity of its own, between two frames (as a state entry would).
    void Request(int levelId) {
        World().Get<Modules::LevelSpawner::SpawnLevelSignal>(World().NewEntity()).LevelID = levelId;
    }

    template <class T> int Count() const { return World().GetPool<T>().Count(); }
    // Names of the live scene objects of entities tagged LevelEntityTag, in filter order.
    std::vector<std::string> LevelObjectNames() const {
        std::vector<std::string> names;
        auto& filter =
            World().Filter<Ecs::Inc<Modules::LevelSpawner::LevelEntityTag, Modules::ViewHub::SceneView>>();
        for (int entity : filter) {
            const auto& view = World().GetPool<Modules::ViewHub::SceneView>().Ref(entity);
            names.push_back(view.SceneObject ? view.SceneObject->GetName() : "<gone>");
        }
        return names;
    }
    // Root objects of the main scene whose name is `name` (live, not marked for destruction).
    int RootsNamed(const std::string& name) const {
        int count = 0;
        for (int i = 0; i < Scenes.GetSceneCount(); ++i) {
            for (Engine::SceneObject* root : Scenes.GetSceneAt(i).GetRootObjects())
                if (root->GetName() == name) ++count;
        }
        return count;
    }

    TempContentRoot Root;
    Engine::ComponentRegistry Registry;
    Engine::MemoryKeyValueStore Store;
    Engine::SceneManager Scenes;
    Engine::Scene& MainScene = Scenes.CreateScene("Main", 0);
    Engine::Loop Frame{Scenes, Frames20PerSecond()};
    std::unique_ptr<Engine::ContentDatabase> Content;
    std::unique_ptr<Engine::AssetLoader> AssetLoader;
    std::unique_ptr<Engine::SceneLoader> SceneLoader;
    Modules::LevelSpawner::LevelSpawnerProvider* Provider = nullptr;
    RecordingLoadingView* View = nullptr;
    Modules::Root::ECS::EcsStartup* Startup = nullptr;
};

} // namespace LevelSpawnerTest
