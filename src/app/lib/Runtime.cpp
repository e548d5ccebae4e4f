/*
 * Builds one game in dependency order and takes it down with the scene objects first. Boot sets
 * the seed and screen, opens the save, opens the content, attaches the services to the loop,
 * publishes some of them through process-wide pointers, and loads a scene last, so its components
 * find everything in place. The destructor clears those pointers, since they refer to objects this
 * runtime owns. After a Boot that failed early, many members are still null, which the destructor
 * and Flush allow for.
 */
#include "app/lib/Runtime.h"

#include <system_error>

#include "app/lib/Registration.h"
#include "core/app/AssetLoading.h"
#include "core/app/SceneLoading.h"
#include "data/progress/ProgressionInfo.h"
#include "game/enemy/EnemyTemplates.h"
#include "input/PointerInput.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/LayerSettings.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace App {

// The loop keeps to this runtime's scene manager, which is declared before it and so is already
// constructed here.
Runtime::Runtime(RunOptions options) : _options(std::move(options)), _loop(_scenes) {
    RegisterAllTypes(_registry);
}

Runtime::~Runtime() {
    // Scene objects go first, while the services their components use still exist.
    UnloadEverything();
    // From here on the process-wide pointers are reset, so that nothing reaches a loader, content
    // or store that is about to be freed with the members.
    Modules::App::SetSceneLoader(nullptr);
    Modules::App::SetAssetLoader(nullptr);
    Modules::RP::Enemy::SetEnemyTemplateContent(nullptr);
    Modules::UserInput::UnbindPointerInput();
    if (_navBackend) Engine::Navigation::SetBackend(nullptr);
    // Saved after the scenes are gone, so values their components wrote while being destroyed are
    // included.
    if (_store) _store->Save();
    Engine::SetPrefs(nullptr);
}

void Runtime::LeaveContentToExit() {
    // Still reachable from here, so leak checkers do not count it.
    using Kept = std::vector<std::unique_ptr<Engine::ContentDatabase>>;
    // The vector is allocated once and not deleted, so static destruction at exit does not free
    // the content either.
    static Kept* const left = new Kept();
    // The move leaves _content null, and GetContent returns null from then on.
    left->push_back(std::move(_content));
}

// Unloads the ordinary scenes first, then the objects in the persistent scene, which are not in
// the counted list.
void Runtime::UnloadEverything() {
    while (_scenes.GetSceneCount() > 0) _scenes.UnloadSceneNow(_scenes.GetSceneAt(0));
    // A copy of the list, because destroying a root object changes the scene's own.
    std::vector<Engine::SceneObject*> persistent = _scenes.GetPersistentScene().GetRootObjects();
    for (Engine::SceneObject* object : persistent) _scenes.DestroyImmediate(*object);
}

bool Runtime::Boot() {
    // Seeded before content or scenes exist, so random numbers drawn during loading also follow
    // from the seed.
    Engine::Random::InitState(_options.Seed);
    Engine::Screen::SetSize({1080.0f, 1920.0f}); // headless: the reference portrait screen

    if (_options.InMemoryStore) {
        _store = std::make_unique<Engine::MemoryKeyValueStore>();
    } else {
        const std::filesystem::path dir = Engine::ResolveDataDirectory(_options.DataDirectory.string());
        Engine::EnsureDataDirectory(dir);
        _store = std::make_unique<Engine::SqliteKeyValueStore>(dir);
    }
    Engine::SetPrefs(_store.get());
    if (_options.ResetProgress) {
        _store->DeleteAll();
        _store->Save();
    }
    // Comes after the reset, which would otherwise wipe the level just stored.
    if (_options.StartLevel >= 0) {
        _store->SetInt(Modules::PlayerLevel::ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, _options.StartLevel);
        _store->Save();
    }

    std::error_code ec;
    if (_options.ContentRoot.empty() || !std::filesystem::is_directory(_options.ContentRoot, ec)) {
        Engine::Log::Error("content folder not found: \"" + _options.ContentRoot.string() +
                           "\" (use --content DIR)");
        return false;
    }
    _content = std::make_unique<Engine::ContentDatabase>(_options.ContentRoot, _registry);
    _content->SetSceneManager(&_scenes);
    _sceneLoader = std::make_unique<Engine::SceneLoader>(*_content, _scenes);
    _sceneLoader->Attach(_loop);
    _assetLoader = std::make_unique<Engine::AssetLoader>(*_content);
    _assetLoader->Attach(_loop);
    _tweens = std::make_unique<Engine::TweenManager>(_loop);
    _cameras = std::make_unique<Engine::CameraDirector>(_loop);
    _audio = std::make_unique<Engine::AudioDriver>(_loop);
    _animation = std::make_unique<Engine::AnimationDriver>(_loop);
    _physics = std::make_unique<Engine::PhysicsWorld>(_loop);
    // Layer names and the collision matrix come from the layers document; a broken one is logged and
    // physics keeps its defaults (everything collides), while scenes naming its layers are refused.
    Engine::ContentErrors layerErrors;
    if (const auto layers = _content->LoadLayers(layerErrors))
        Engine::ApplyLayerTable(*layers, _physics->GetSettings());
    else
        layerErrors.Log();
    _navigation = std::make_unique<Engine::NavDriver>(_loop);
    _navBackend = std::make_unique<Engine::RecastNavBackend>();
    // Navigation is baked once per level content and loaded from beside the save after that.
    if (!_options.InMemoryStore)
        _navBackend->SetBakeFolder(Engine::ResolveDataDirectory(_options.DataDirectory.string()) / "navigation");
    Engine::Navigation::SetBackend(_navBackend.get());
    _input.AttachTo(_loop);
    _ui = std::make_unique<Engine::UiSystem>(_scenes);
    _ui->AttachTo(_input);
    Modules::UserInput::BindPointerInput(_input);
    Modules::App::SetSceneLoader(_sceneLoader.get());
    Modules::App::SetAssetLoader(_assetLoader.get());
    Modules::RP::Enemy::SetEnemyTemplateContent(_content.get());

    // A name takes precedence over the build index.
    if (!_options.FirstSceneName.empty()) {
        if (!_sceneLoader->LoadSceneNow(_options.FirstSceneName)) {
            Engine::Log::Error("scene \"" + _options.FirstSceneName + "\" of the build cannot be loaded");
            return false;
        }
    } else if (!_sceneLoader->LoadSceneNow(_options.FirstScene)) {
        Engine::Log::Error("scene " + std::to_string(_options.FirstScene) + " of the build cannot be loaded");
        return false;
    }
    return true;
}

void Runtime::Flush() {
    if (_store) _store->Save();
}

} // namespace App
