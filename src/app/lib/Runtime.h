#pragma once
// One running game: the scene manager and frame loop, the content, the engine services attached
// to the loop, and the saved-progress store. Boot opens the first scene of the build; each Frame is
// one loop tick. Headless runs use the fixed frame time and never read a wall clock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/anim/AnimationDriver.h"
#include "platform/audio/AudioDriver.h"
#include "platform/camera/CameraDirector.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/nav/NavDriver.h"
#include "platform/nav/RecastNavBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"

namespace App {

struct RunOptions {
    std::filesystem::path ContentRoot;
    std::filesystem::path DataDirectory; // empty: the platform default
    uint64_t Seed = 1;
    bool ResetProgress = false;
    int StartLevel = -1;        // >= 0: stored as the saved level before the game starts
    bool InMemoryStore = false; // tests: nothing touches the disk
    int FirstScene = 0;         // build index opened by Boot
    std::string FirstSceneName; // or this scene or level of the build, by name (developer tool)
};

class Runtime {
public:
    explicit Runtime(RunOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Opens the store and the content and loads build scene 0; false (logged) when it cannot.
    bool Boot();
    // Runs one frame of the loop.
    void Frame() { _loop.Tick(); }
    // Runs `count` frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Makes everything saved so far durable.
    void Flush();
    // For a process about to exit: the parsed content is not freed piece by piece when the runtime
    // goes (thousands of small blocks, milliseconds of a short run); the system reclaims it. Nothing
    // is written at its destruction.
    void LeaveContentToExit();

    Engine::SceneManager& GetScenes() { return _scenes; }
    Engine::Loop& GetLoop() { return _loop; }
    Engine::ContentDatabase* GetContent() { return _content.get(); }
    Engine::KeyValueStore& GetStore() { return *_store; }
    Engine::Input& GetInput() { return _input; }
    Engine::UiSystem& GetUi() { return *_ui; }
    const Engine::ComponentRegistry& GetRegistry() const { return _registry; }
    const RunOptions& GetOptions() const { return _options; }

private:
    void UnloadEverything();

    RunOptions _options;
    Engine::ComponentRegistry _registry;
    std::unique_ptr<Engine::KeyValueStore> _store;
    Engine::SceneManager _scenes;
    Engine::Loop _loop;
    Engine::Input _input;
    std::unique_ptr<Engine::ContentDatabase> _content;
    std::unique_ptr<Engine::SceneLoader> _sceneLoader;
    std::unique_ptr<Engine::AssetLoader> _assetLoader;
    std::unique_ptr<Engine::TweenManager> _tweens;
    std::unique_ptr<Engine::CameraDirector> _cameras;
    std::unique_ptr<Engine::AudioDriver> _audio;
    std::unique_ptr<Engine::AnimationDriver> _animation;
    std::unique_ptr<Engine::PhysicsWorld> _physics;
    std::unique_ptr<Engine::NavDriver> _navigation;
    std::unique_ptr<Engine::RecastNavBackend> _navBackend; // baked navigation meshes for the levels
    std::unique_ptr<Engine::UiSystem> _ui;
};

} // namespace App
