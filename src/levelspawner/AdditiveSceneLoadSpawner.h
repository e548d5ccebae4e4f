#pragma once
// The additive-scene level spawner: each level is a scene of its own, loaded next to the main scene.
// Every SpawnLevelSignal starts its own level change on an entity with AdditiveSceneLoadOperation,
// in three stages, each with a fixed share of the loading view's progress: a pause of 0.2 s (0 to
// 0.2), at whose end the level's entities are destroyed and the previous level scene starts
// unloading (0.2 to 0.5), then the load of the new scene (0.5 to 1). When it is loaded, a
// LevelSpawnedSignal is raised on an entity of its own, the operation's entity is destroyed and the
// scene's active view elements become entities tagged LevelEntityTag. With SetLevelSceneAsActive the
// main scene is active while the previous level unloads and the new level scene afterwards.
// Failure: a scene load that is refused (unknown name, broken scene: logged by the scene loader)
// never completes, so the level change keeps waiting with the loading view shown; so does every
// change when there is no scene loader (logged once per change).
#include <string>

#include "core/ecs/TimeService.h"
#include "levels/AdditiveSceneModeSpawnConfig.h"
#include "levelspawner/AdditiveSceneLoadOperation.h"
#include "levelspawner/Components.h"
#include "levelspawner/LevelLoadingView.h"
#include "platform/content/SceneLoader.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

class AdditiveSceneLoadSpawner final : public Ecs::IRunSystem {
public:
    // Seconds between a request and the removal of the current level.
    static constexpr float PauseTime = 0.2f;

    // `config` must be initialised; `loadingView` may be empty; `sceneLoader` may be null (level
    // changes then wait forever, logged). Remembers the active scene of `scenes` as the initial one.
    AdditiveSceneLoadSpawner(AdditiveSceneModeSpawnConfig& config, Engine::Ref<LevelLoadingView> loadingView,
                             Engine::SceneManager& scenes, Engine::SceneLoader* sceneLoader);

    void Inject(Ecs::Injector& in) { in(_world)(_time)(_requests)(_operations)(_levelEntities); }
    // Advances the level changes in progress, then starts one per request.
    void Run(Ecs::Systems& systems) override;

    // Starts a level change to the scene of `levelId`.
    void StartLevelSpawn(int levelId);
    // The level scene loaded last (empty before the first).
    const std::string& GetLastLoadedScene() const { return lastLoadedScene; }

private:
    // Moves every level change by at most one stage.
    void HandleLoadingOp();
    // Starts loading `sceneName` additively.
    SceneOperation LoadTargetScene(const std::string& sceneName);
    // Spawns the view elements of `scene` (or of the last loaded scene when null).
    void InitializeObjectsOnLastLoadedScene(Engine::Scene* scene);
    // The loading view while it exists, when one was supplied.
    LevelLoadingView* View() const { return _loadingViewPresents ? _loadingView.Get() : nullptr; }

    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<SpawnLevelSignal>> _requests;
    Ecs::FilterInject<Ecs::Inc<AdditiveSceneLoadOperation>> _operations;
    Ecs::FilterInject<Ecs::Inc<LevelEntityTag>> _levelEntities;
    AdditiveSceneModeSpawnConfig* _config;
    Engine::Ref<LevelLoadingView> _loadingView;
    bool _loadingViewPresents;
    SceneSwitchMode _sceneSwitchMode;
    std::string lastLoadedScene;
    Engine::Ref<Engine::Scene> initialScene;
    Engine::SceneManager* _scenes;
    Engine::SceneLoader* _sceneLoader;
};

} // namespace Modules::LevelSpawner::AdditiveSceneMode
