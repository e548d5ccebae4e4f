/*
 * Loads a level template asynchronously and instantiates it once it is ready and a minimum time
 * has passed. Run polls the loads in progress, then turns pending requests into one new load
 * through StartLoad; a finished load goes to SpawnLevel, which builds the objects, tags their
 * entities and raises the signal. Old entities are only marked with CleanEntityTag here, not
 * deleted.
 */
#include "levelspawner/AddressableLevelSpawner.h"

#include <algorithm>
#include <string>

#include "levelspawner/LevelEntities.h"
#include "platform/content/Instantiate.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "view/SceneView.h"

namespace Modules::LevelSpawner {

AddressableLevelSpawner::AddressableLevelSpawner(LevelsCollection& levels,
                                                 Engine::Ref<LevelLoadingView> loadingView,
                                                 Engine::SceneManager& scenes,
                                                 Engine::AssetLoader* assetLoader)
    : _loadingView(loadingView), _levelsCollection(&levels), _scenes(&scenes), _assetLoader(assetLoader),
      _loadingViewPresents(loadingView.IsAlive()) {}

std::string AddressableLevelSpawner::LoadFailedMessage(const std::string& address) {
    return "<color=darkblue>LevelSpawner:</color> Addresables load operation failed "
           "<color=red>FailedAdress: " +
           address + "</color>\nLOOK AT: " + HelpArticle + " \n\n";
}

void AddressableLevelSpawner::Run(Ecs::Systems&) {
    const float now = _time->Time;
    for (int entity : _loading) {
        AddressableLevelAsset& asset = _loading.Get<AddressableLevelAsset>(entity);
        const float elapsed = now - asset.StartTime;
        if (asset.Handle.GetStatus() == Engine::AsyncStatus::Failed) {
            // Nothing changes until the next request, so once is enough for the log (and for the
            // exit code of a headless run).
            if (!asset.FailureReported) {
                asset.FailureReported = true;
                Engine::Log::Error(LoadFailedMessage(asset.TargetAddres));
                Engine::Application::ReportLoadFailure("level \"" + asset.TargetAddres +
                                                       "\" cannot be loaded");
            }
        } else if (asset.Handle.IsDone() && elapsed > MinLoadingTime) {
            SpawnLevel(entity, asset);
        } else if (LevelLoadingView* view = View()) {
            const float t = elapsed / MinLoadingTime;
            // Progress follows whichever is slower: 90 % loaded at half the minimum time shows
            // 0.5, while 30 % loaded at twice that time shows 0.3. Once loaded only time counts,
            // and t cannot pass 1 because the branch above would have spawned the level.
            view->RecordProgress(asset.Handle.IsDone() ? t : std::min(asset.Handle.GetPercentComplete(), t));
        }
    }
    // Runs after the loop, so a new load is first polled on the next Run.
    if (_requests.Count() > 0) StartLoad();
}

void AddressableLevelSpawner::SpawnLevel(int assetEntity, AddressableLevelAsset& asset) {
    // Taken before any entity is created: that may move the asset component.
    const std::shared_ptr<const Engine::ObjectTemplate> level = asset.Handle.GetResult();
    Engine::SceneObject* root = level ? Engine::Instantiate(*_scenes, *level) : nullptr;
    if (!root) {
        // Not announced: the shown level stays, and the next request marks this entity for cleaning.
        Engine::Log::Error("LevelSpawner: the level template \"" + asset.TargetAddres +
                           "\" was loaded but cannot be instantiated; the current level stays");
        Engine::Application::ReportLoadFailure("level \"" + asset.TargetAddres + "\" cannot be instantiated");
        _world->Get<AssetSpawnedTag>(assetEntity);
        return;
    }
    // From here on only assetEntity is used, not asset, since creating entities may move the
    // component it refers to.
    const int rootEntity = _world->NewEntity();
    ViewHub::SceneView& view = _world->Get<ViewHub::SceneView>(rootEntity);
    view.SceneObject = root;
    view.Transform = &root->GetTransform();
    // The root carries the tag too, so the next StartLoad marks it along with the view elements.
    _world->Get<LevelEntityTag>(rootEntity);
    for (ViewHub::ViewElement* element : FindActiveViewElements(*root)) {
        const int entity = _world->NewEntity();
        _world->Get<LevelEntityTag>(entity);
        element->Spawn(entity, *_world);
    }
    _world->Get<AssetSpawnedTag>(assetEntity);
    // Raised after the level's entities exist, so a reader of the signal finds them all in place.
    _world->Get<LevelSpawnedSignal>(assetEntity);
    if (LevelLoadingView* loadingView = View()) loadingView->Hide();
}

void AddressableLevelSpawner::StartLoad() {
    int levelId = 0;
    // Several requests in one Run collapse into one load: each pass overwrites levelId, so the
    // last one visited wins.
    for (int entity : _requests) levelId = _requests.Get<SpawnLevelSignal>(entity).LevelID;
    // Tested before anything is tagged, so the current level is left untouched when no load can
    // start.
    if (!_assetLoader) {
        Engine::Log::Error("LevelSpawner: no asset loader; level " + std::to_string(levelId) +
                           " cannot be loaded and the current level stays");
        return;
    }

    for (int entity : _spawned) _world->Get<CleanEntityTag>(entity);
    // Asked for only once a load can start, because past the end of the list the shuffled strategy
    // can redraw its order and saves the index on this lookup.
    const std::string address = _levelsCollection->Get(levelId);

    const int assetEntity = _world->NewEntity();
    AddressableLevelAsset& asset = _world->Get<AddressableLevelAsset>(assetEntity);
    asset.Handle = _assetLoader->LoadTemplateAsync(address);
    asset.TargetAddres = address;
    asset.StartTime = _time->Time;

    // The new level has no entities yet, so only those already present are marked.
    for (int entity : _levelEntities) _world->Get<CleanEntityTag>(entity);
    if (LevelLoadingView* view = View()) view->Show();
}

} // namespace Modules::LevelSpawner
