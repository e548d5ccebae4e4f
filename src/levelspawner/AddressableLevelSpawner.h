#pragma once
// The asset-loading level spawner. A SpawnLevelSignal starts an asynchronous load of the level
// template whose address the levels collection gives for the requested index, on an asset entity of
// its own; the level shown so far is marked with CleanEntityTag. Each frame the loads in progress are
// polled: a finished one is instantiated no sooner than 0.3 s after its request, its root and every
// active view element become entities tagged LevelEntityTag, and the asset entity gets
// AssetSpawnedTag and LevelSpawnedSignal. The loading view (optional) is shown on a request, fed the
// progress (never faster than the 0.3 s) and hidden on spawning.
// Failure: a failed load (unknown or malformed address, one leaving the content folder, a broken
// template) logs its content errors once (the asset loader) and the load-failure message below on
// every frame; it never spawns, so no LevelSpawnedSignal follows. Without an asset loader a request
// is refused with a logged error.
// Limitations: several requests in one frame start one load, for the last request in filter order;
// a new request does not cancel a load in progress.
#include <string>

#include "core/ecs/TimeService.h"
#include "levels/LevelsCollection.h"
#include "levelspawner/Components.h"
#include "levelspawner/LevelLoadingView.h"
#include "platform/content/AssetLoader.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"

namespace Modules::LevelSpawner {

class AddressableLevelSpawner final : public Ecs::IRunSystem {
public:
    // Seconds a level request lasts at least, so the loading view never just flickers.
    static constexpr float MinLoadingTime = 0.3f;
    // Where the load-failure message points the reader.
    static constexpr const char* HelpArticle = "content/FORMAT.md#templates";

    // `levels` must be initialised; `loadingView` may be empty; `assetLoader` may be null (every
    // request is then refused, logged). Levels are instantiated into `scenes`' active scene.
    AddressableLevelSpawner(LevelsCollection& levels, Engine::Ref<LevelLoadingView> loadingView,
                            Engine::SceneManager& scenes, Engine::AssetLoader* assetLoader);

    void Inject(Ecs::Injector& in) { in(_world)(_time)(_requests)(_loading)(_spawned)(_levelEntities); }
    // Polls the loads in progress, then takes a new request.
    void Run(Ecs::Systems& systems) override;

    // The message logged on every frame for a failed load of `address`.
    static std::string LoadFailedMessage(const std::string& address);

private:
    // Spawns the level of a finished load on `assetEntity`.
    void SpawnLevel(int assetEntity, AddressableLevelAsset& asset);
    // Starts the load for the last request of this frame.
    void StartLoad();
    // The loading view while it exists, when one was supplied.
    LevelLoadingView* View() const { return _loadingViewPresents ? _loadingView.Get() : nullptr; }

    Ecs::World* _world = nullptr;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<SpawnLevelSignal>> _requests;
    Ecs::FilterInject<Ecs::Inc<AddressableLevelAsset>, Ecs::Exc<AssetSpawnedTag>> _loading;
    Ecs::FilterInject<Ecs::Inc<AddressableLevelAsset, AssetSpawnedTag>> _spawned;
    Ecs::FilterInject<Ecs::Inc<LevelEntityTag>> _levelEntities;
    Engine::Ref<LevelLoadingView> _loadingView;
    LevelsCollection* _levelsCollection;
    Engine::SceneManager* _scenes;
    Engine::AssetLoader* _assetLoader;
    bool _loadingViewPresents;
};

} // namespace Modules::LevelSpawner
