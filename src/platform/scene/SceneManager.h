#pragma once
// The set of loaded scenes and everything their objects need from frame to frame: object storage,
// the component update list, the Start queue, deferred destruction, timed routines and delayed calls.
// The Loop drives it; the content module builds scenes through RequestLoad / LoadSceneNow.
// Scene changes: RequestLoad and RequestUnload only queue; the loop applies the queue at the very start
// of the next Tick (before input), in request order. A Single load first unloads every loaded scene
// except the DontDestroyOnLoad one; the new scene is built inside an activation batch, so every object
// exists before the first Awake, then it gets Awake / OnEnable (Start follows in that frame).
// Destruction: Destroy marks and the loop's destruction phase removes, in the order of the calls.
// Removing an object removes its children first (in child order); for each object every component
// that was on gets OnDisable, then every awoken one gets OnDestroy, in the order they were added.
// Limitations: main thread only; DestroyImmediate and the *Now functions must not be called from a
// callback of an object they remove.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/InvokeScheduler.h"
#include "platform/scene/Ref.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

enum class LoadSceneMode {
    Single,  // replaces every loaded scene (DontDestroyOnLoad objects stay)
    Additive // adds to the loaded scenes
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneListener = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // --- Scenes ---
    // Makes an empty, loaded scene at once (it becomes the active scene when there is none).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    // Queues a load: at the start of the next Tick a scene is made, `build` fills it, then its objects wake.
    void RequestLoad(std::string name, int buildIndex, LoadSceneMode mode, SceneBuilder build);
    // Queues the unloading of a scene (its objects are destroyed when the queue is applied).
    void RequestUnload(Scene& scene);
    bool HasPendingSceneChanges() const { return !_sceneRequests.empty(); }
    // Applies the queued loads and unloads in order (the loop calls this first in every Tick).
    void ApplyPendingSceneChanges();
    // Loads at once (start-up, tools); Single mode makes the new scene active.
    Scene& LoadSceneNow(std::string name, int buildIndex, LoadSceneMode mode, const SceneBuilder& build);
    // Unloads at once, destroying the scene's objects.
    void UnloadSceneNow(Scene& scene);
    // Where new root objects go by default.
    Scene* GetActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene& scene);
    // Loaded scenes in load order, without the DontDestroyOnLoad scene.
    int GetSceneCount() const { return static_cast<int>(_scenes.size()); }
    Scene& GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    // The scene holding the objects that survive scene loads.
    Scene& GetPersistentScene() const { return *_persistent; }
    // Moves the object's root (and so the object) to the persistent scene; a non-root object logs a
    // warning and takes its root along.
    void DontDestroyOnLoad(SceneObject& object);
    // Moves a root object (with its subtree) to another scene; a non-root object is detached first.
    void MoveObjectToScene(SceneObject& object, Scene& scene);
    // Called after each scene load completes (after its Awake / OnEnable).
    void AddSceneLoadedListener(SceneListener listener) { _loadedListeners.push_back(std::move(listener)); }

    // --- Objects ---
    // Makes an active object: a child of `parent` (in its scene) or a root of the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Makes a root object in a given scene.
    SceneObject& CreateObject(std::string name, Scene& scene);
    // Objects in every loaded scene, the persistent one last, roots in order, depth first.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Number of objects alive in all scenes.
    int GetObjectCount() const { return static_cast<int>(_objects.size()); }

    // --- Destruction ---
    // Marks for destruction at the end of this frame, or once `delay` seconds of frame time have passed.
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Destroys at once (teardown, tests); see the limitation above.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // The destruction phase: removes everything marked (and anything marked while doing so).
    void ProcessDestroyQueue();

    // --- Activation batches ---
    // While a batch is open, Awake / OnEnable / OnDisable are held back; closing the last batch
    // delivers them object by object in the order the objects were first touched. Content uses this
    // to build a whole object tree before any of it wakes.
    void BeginActivationBatch() { ++_batchDepth; }
    void EndActivationBatch();
    bool IsActivationBatchOpen() const { return _batchDepth > 0; }

    // --- Frame phases (called by the Loop) ---
    // Runs Start for every component waiting for it.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    RoutineScheduler& GetRoutines() { return _routines; }
    InvokeScheduler& GetInvokes() { return _invokes; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    struct SceneRequest {
        bool Load = true;
        std::string Name;
        int BuildIndex = -1;
        LoadSceneMode Mode = LoadSceneMode::Single;
        SceneBuilder Build;
        Ref<Scene> Target; // for unloads
    };
    struct PendingDestroy {
        ObjectId Target;
        bool IsObject = true;
        double Due = 0.0;
    };

    Scene& MakeScene(std::string name, int buildIndex);
    SceneObject& MakeObject(std::string name, Scene& scene, SceneObject* parent);
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    // Turns a component's OnEnable state on or off, and its mark in the update walk with it.
    void SetOnEnabled(Component& component, bool on);
    void CompactUpdateList();
    void QueueStart(Component& component);
    // An empty handle list for the current nesting level; ReleaseHandleScratch gives it back.
    std::vector<ObjectHandle>& AcquireHandleScratch();
    void ReleaseHandleScratch();
    // True (and the object remembered) when an activation batch holds its callbacks back.
    bool DeferSync(SceneObject& object);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void AssertNotInCallback(const SceneObject& object) const;
    template <class Fn> void ForEachUpdatable(uint8_t phase, Fn&& fn);
    template <class Fn> void ForEachObject(Fn&& fn) const;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _activeScene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _updateList; // addition order; removed entries are null until compacted
    // Beside each entry: 1 while that component is enabled (holes are 0). Most listed components are
    // off (hidden screens), and the walk skips them without reading the components themselves.
    std::vector<uint8_t> _updateOn;
    int _iterating = 0;
    bool _updateListHasHoles = false;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _startBatch; // the queue being started (storage kept between frames)
    bool _runningStarts = false;
    // Scratch lists of object handles for activation changes, one per nesting level, kept warm.
    std::vector<std::unique_ptr<std::vector<ObjectHandle>>> _handleScratch;
    std::size_t _handleScratchDepth = 0;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingDestroy> _timedDestroys;
    std::vector<SceneRequest> _sceneRequests;
    std::vector<SceneListener> _loadedListeners;
    std::vector<ObjectHandle> _deferred;
    int _batchDepth = 0;
    RoutineScheduler _routines;
    InvokeScheduler _invokes;
};

// Holds an activation batch open for its lifetime.
class ActivationBatch {
public:
    explicit ActivationBatch(SceneManager& manager) : _manager(manager) { _manager.BeginActivationBatch(); }
    ~ActivationBatch() { _manager.EndActivationBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

private:
    SceneManager& _manager;
};

// Shorthands that find the object's own manager.
inline void Destroy(SceneObject& object, float delay = 0.0f) {
    object.GetManager().Destroy(object, delay);
}
inline void Destroy(Component& component, float delay = 0.0f) {
    component.GetManager().Destroy(component, delay);
}
inline void DestroyImmediate(SceneObject& object) {
    object.GetManager().DestroyImmediate(object);
}
inline void DestroyImmediate(Component& component) {
    component.GetManager().DestroyImmediate(component);
}
inline void DontDestroyOnLoad(SceneObject& object) {
    object.GetManager().DontDestroyOnLoad(object);
}

template <class Fn> void SceneManager::ForEachObject(Fn&& fn) const {
    // Depth first from each root, scenes in load order, the persistent scene last.
    auto visit = [&fn](auto& self, SceneObject& object) -> bool {
        if (!fn(object)) return false;
        for (const Transform* child : object.GetTransform().GetChildren()) {
            if (!self(self, *child->GetSceneObject())) return false;
        }
        return true;
    };
    auto visitScene = [&](const Scene& scene) -> bool {
        for (SceneObject* root : scene.GetRootObjects()) {
            if (!visit(visit, *root)) return false;
        }
        return true;
    };
    for (const auto& scene : _scenes) {
        if (!visitScene(*scene)) return;
    }
    visitScene(*_persistent);
}

template <class T> T* SceneManager::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](SceneObject& object) {
        if (includeInactive || object.ActiveInHierarchy()) found = object.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T> std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    ForEachObject([&](SceneObject& object) {
        if (includeInactive || object.ActiveInHierarchy()) {
            for (T* component : object.GetComponents<T>()) found.push_back(component);
        }
        return true;
    });
    return found;
}

} // namespace Engine
