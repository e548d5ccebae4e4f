/*
 * Replaces one additively loaded level scene with another by polling, one Run at a time.
 * StartLevelSpawn only records the request as an operation entity; HandleLoadingOp then moves it
 * through pause, unload and load, with EntitiesCleared and IsPrevSceneUnloaded as its state.
 * lastLoadedScene links successive changes: it is set when a load completes and names the scene
 * the next change unloads.
 */
#include "levelspawner/AdditiveSceneLoadSpawner.h"

#include <algorithm>
#include <memory>

#include "levelspawner/LevelEntities.h"
#include "platform/services/Log.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

// The switch mode is copied here, so later edits to config.SwitchMode have no effect on this
// spawner.
AdditiveSceneLoadSpawner::AdditiveSceneLoadSpawner(AdditiveSceneModeSpawnConfig& config,
                                                   Engine::Ref<LevelLoadingView> loadingView,
                                                   Engine::SceneManager& scenes,
                                                   Engine::SceneLoader* sceneLoader)
    : _config(&config), _loadingView(loadingView), _loadingViewPresents(loadingView.IsAlive()),
      _sceneSwitchMode(config.SwitchMode), lastLoadedScene(), initialScene(scenes.GetActiveScene()),
      _scenes(&scenes), _sceneLoader(sceneLoader) {}

void AdditiveSceneLoadSpawner::Run(Ecs::Systems&) {
    // Existing changes advance before new ones are created, so a request's operation is first
    // examined on the next Run.
    HandleLoadingOp();
    for (int entity : _requests) StartLevelSpawn(_requests.Get<SpawnLevelSignal>(entity).LevelID);
}

void AdditiveSceneLoadSpawner::StartLevelSpawn(int levelId) {
    const std::string sceneName = _config->GetWithShuffle(levelId);
    const int entity = _world->NewEntity();
    AdditiveSceneLoadOperation& op = _world->Get<AdditiveSceneLoadOperation>(entity);
    op.IsPrevSceneUnloaded = false;
    op.EntitiesCleared = false;
    op.TargetSceneName = sceneName;
    op.StartTime = _time->Time;
    if (LevelLoadingView* view = View()) view->Show();
}

SceneOperation AdditiveSceneLoadSpawner::LoadTargetScene(const std::string& sceneName) {
    if (!_sceneLoader) {
        Engine::Log::Error("LevelSpawner: no scene loader; the level scene \"" + sceneName +
                           "\" cannot be loaded and the level change waits");
        // The empty operation is never done, which is what keeps the change waiting.
        return {};
    }
    return SceneOperation::Load(_sceneLoader->LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive));
}

void AdditiveSceneLoadSpawner::HandleLoadingOp() {
    for (int entity : _operations) {
        AdditiveSceneLoadOperation& op = _operations.Get<AdditiveSceneLoadOperation>(entity);
        if (!op.EntitiesCleared && _time->Time - op.StartTime > PauseTime) {
            for (int levelEntity : _levelEntities) _world->DelEntity(levelEntity);
            op.EntitiesCleared = true;
            if (!lastLoadedScene.empty()) {
                Engine::Scene* previous = _scenes->GetSceneByName(lastLoadedScene);
                if (previous && _sceneLoader)
                    _sceneLoader->UnloadScene(*previous);
                else if (previous)
                    _scenes->RequestUnload(*previous);
                // If no scene was found under the old name, this operation is done at once and the
                // next Run starts the load.
                op.CurrentOp = SceneOperation::Unload(previous);
            } else {
                op.IsPrevSceneUnloaded = true;
                op.CurrentOp = LoadTargetScene(op.TargetSceneName);
            }
            // Moves the active role off the level scene being unloaded; the initial scene may
            // itself be gone by now, hence the check.
            if (_sceneSwitchMode == SceneSwitchMode::SetLevelSceneAsActive) {
                if (Engine::Scene* initial = initialScene.Get(); initial && initial->IsLoaded())
                    _scenes->SetActiveScene(*initial);
            }
        } else if (op.EntitiesCleared && !op.IsPrevSceneUnloaded && op.CurrentOp.IsDone()) {
            op.IsPrevSceneUnloaded = true;
            op.CurrentOp = LoadTargetScene(op.TargetSceneName);
        } else if (op.EntitiesCleared && op.IsPrevSceneUnloaded && op.CurrentOp.IsDone() &&
                   !op.CurrentOp.HasFailed()) {
            // A refused load also counts as done, so without the HasFailed test above a failed
            // change would announce a level that never arrived.
            lastLoadedScene = op.TargetSceneName;
            Engine::Scene* loaded = _scenes->GetSceneByName(op.TargetSceneName);
            _world->Get<LevelSpawnedSignal>(_world->NewEntity());
            _world->DelEntity(entity); // `op` is gone from here on
            InitializeObjectsOnLastLoadedScene(loaded);
            if (LevelLoadingView* view = View()) view->Hide();
            // When the name finds no scene, the one at the highest index is used, as in
            // InitializeObjectsOnLastLoadedScene.
            if (_sceneSwitchMode == SceneSwitchMode::SetLevelSceneAsActive && _scenes->GetSceneCount() > 0)
                _scenes->SetActiveScene(loaded ? *loaded : _scenes->GetSceneAt(_scenes->GetSceneCount() - 1));
        } else if (LevelLoadingView* view = View()) {
            // Reached only when no stage ended in this Run. Half-way through the load gives 0.5 +
            // 0.5 * 0.5 = 0.75; during the pause the elapsed seconds serve directly as progress,
            // 0.1 s as 0.1, because PauseTime equals that stage's share of 0.2.
            if (op.IsPrevSceneUnloaded)
                view->RecordProgress(0.5f + 0.5f * op.CurrentOp.GetProgress());
            else if (op.EntitiesCleared)
                view->RecordProgress(0.2f + 0.3f * op.CurrentOp.GetProgress());
            else
                view->RecordProgress(std::min(PauseTime, _time->Time - op.StartTime));
        }
    }
}

void AdditiveSceneLoadSpawner::InitializeObjectsOnLastLoadedScene(Engine::Scene* scene) {
    if (!scene) {
        if (_scenes->GetSceneCount() == 0) return;
        scene = &_scenes->GetSceneAt(_scenes->GetSceneCount() - 1);
    }
    const std::vector<Engine::SceneObject*> roots = scene->GetRootObjects();
    for (Engine::SceneObject* root : roots) {
        for (ViewHub::ViewElement* element : FindActiveViewElements(*root)) {
            const int entity = _world->NewEntity();
            element->Spawn(entity, *_world);
            // This tag is what lets the next level change find and delete the entity.
            _world->Get<LevelEntityTag>(entity);
        }
    }
}

} // namespace Modules::LevelSpawner::AdditiveSceneMode
