#pragma once
// One additive-scene level change in progress (a component, one entity per request), and the scene
// operation it waits on: first the unloading of the previous level scene, then the load of the new
// one.
#include <memory>
#include <string>

#include "platform/content/SceneLoader.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

// An asynchronous scene load or unload; empty until the first stage of a level change ends.
class SceneOperation {
public:
    SceneOperation() = default;
    // Waits on a load started by the scene loader.
    static SceneOperation Load(std::shared_ptr<const Engine::SceneLoadOperation> load);
    // Waits until `scene` is no longer loaded (null: nothing to wait for).
    static SceneOperation Unload(Engine::Scene* scene);

    // A load: built or refused; an unload: the scene is gone. False while empty.
    bool IsDone() const;
    // From 0 to 1 (an unload jumps from 0 to 1 when done).
    float GetProgress() const;
    // True for a load that was refused (it never spawns a level).
    bool HasFailed() const;
    bool IsEmpty() const { return !_load && !_isUnload; }

private:
    std::shared_ptr<const Engine::SceneLoadOperation> _load;
    Engine::Ref<Engine::Scene> _unloading;
    bool _isUnload = false;
};

struct AdditiveSceneLoadOperation {
    std::string TargetSceneName;      // the level scene to load
    float StartTime = 0.0f;           // TimeService.Time when the request was taken
    bool IsPrevSceneUnloaded = false; // the previous scene is gone and the target's load has started
    SceneOperation CurrentOp;         // the unload, then the load
    bool EntitiesCleared = false;     // the previous level's entities have been destroyed
};

} // namespace Modules::LevelSpawner::AdditiveSceneMode
