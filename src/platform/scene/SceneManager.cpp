/*
 * Owns scenes, objects and the per-frame component lists, and carries out loading, callbacks and
 * destruction. Scene loads and most destroys are queued first and applied at a fixed point, so
 * callbacks do not pull objects out from under running code. Queues keep ids or weak handles,
 * which are looked up again just before use. Update passes walk two parallel arrays, component
 * pointers and on/off bytes, that must change together. Teardown runs callbacks first, then drops
 * routines, invokes and list entries, and frees memory last.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/Time.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {
// Destroying can mark more objects (OnDestroy calling Destroy); this many rounds per phase at most.
constexpr int kMaxDestroyRounds = 64;
// Frame times add up rounding errors, so a timed destroy due up to this many seconds after the
// current frame time goes now.
constexpr double kDestroyTimeEpsilon = 1e-7;
} // namespace

SceneManager::SceneManager() {
    // Kept outside _scenes, so loops over the loaded scenes, including the unloading for a Single
    // load, do not reach it.
    _persistent.reset(new Scene(*this, "DontDestroyOnLoad", -1, true));
    _persistent->_loaded = true;
}

SceneManager::~SceneManager() {
    // Pending loads and unloads are dropped first. Routines and invokes are cleared only after the
    // objects are gone, because tearing down components still uses both.
    _sceneRequests.clear();
    while (!_scenes.empty()) UnloadSceneNow(*_scenes.back());
    while (!_persistent->_roots.empty()) DestroyObjectNow(*_persistent->_roots.back());
    _routines.Clear();
    _invokes.Clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& SceneManager::MakeScene(std::string name, int buildIndex) {
    _scenes.emplace_back(new Scene(*this, std::move(name), buildIndex, false));
    return *_scenes.back();
}

Scene& SceneManager::CreateScene(std::string name, int buildIndex) {
    Scene& scene = MakeScene(std::move(name), buildIndex);
    scene._loaded = true;
    // Only the first scene becomes active by itself; later ones leave the active scene as it is.
    if (!_activeScene) _activeScene = &scene;
    return scene;
}

void SceneManager::RequestLoad(std::string name, int buildIndex, LoadSceneMode mode, SceneBuilder build) {
    SceneRequest request;
    request.Load = true;
    request.Name = std::move(name);
    request.BuildIndex = buildIndex;
    request.Mode = mode;
    request.Build = std::move(build);
    _sceneRequests.push_back(std::move(request));
}

void SceneManager::RequestUnload(Scene& scene) {
    RAMPART_ASSERT(!scene._persistent, "RequestUnload: the DontDestroyOnLoad scene cannot be unloaded");
    SceneRequest request;
    request.Load = false;
    // Held as a weak reference, so a request whose scene has gone by the time it is applied does
    // nothing.
    request.Target = Ref<Scene>(scene);
    _sceneRequests.push_back(std::move(request));
}

void SceneManager::ApplyPendingSceneChanges() {
    // Requests made while applying (for example from Awake of a new scene) wait for the next frame.
    std::vector<SceneRequest> requests;
    requests.swap(_sceneRequests);
    for (SceneRequest& request : requests) {
        if (request.Load) {
            LoadSceneNow(std::move(request.Name), request.BuildIndex, request.Mode, request.Build);
        } else if (Scene* scene = request.Target.Get()) {
            UnloadSceneNow(*scene);
        }
    }
}

// Unloads the old scenes for Single mode, builds the new one inside an activation batch, then
// tells the listeners. In Single mode the old objects have had their OnDestroy before the builder
// runs.
Scene& SceneManager::LoadSceneNow(std::string name, int buildIndex, LoadSceneMode mode,
                                  const SceneBuilder& build) {
    if (mode == LoadSceneMode::Single) {
        while (!_scenes.empty()) UnloadSceneNow(*_scenes.front());
    }
    Scene& scene = MakeScene(std::move(name), buildIndex);
    const Ref<Scene> handle(scene);
    // Active before it is built, so objects its builder makes without a scene land in it.
    if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = &scene;
    {
        ActivationBatch batch(*this);
        if (build) build(scene);
        // Set before the batch scope closes, so the scene already counts as loaded when the
        // objects held back during the build are synced.
        scene._loaded = true;
    }
    RAMPART_ASSERT(handle.IsAlive(), "LoadSceneNow: the scene was unloaded while it was being built");
    // Loops over a copy, so a listener that adds or removes listeners does not disturb the
    // iteration; such a change counts from the next load.
    for (const SceneListener& listener : std::vector<SceneListener>(_loadedListeners)) listener(scene);
    return scene;
}

void SceneManager::UnloadSceneNow(Scene& scene) {
    RAMPART_ASSERT(!scene._persistent, "UnloadSceneNow: the DontDestroyOnLoad scene cannot be unloaded");
    // All roots are checked before the first is destroyed, so a running callback trips the assert
    // while the scene is still whole.
    for (SceneObject* root : scene._roots) AssertNotInCallback(*root);
    const Ref<Scene> handle(scene);
    // OnDestroy may make new objects in the scene; keep going until it is empty.
    while (handle.IsAlive() && !scene._roots.empty()) DestroyObjectNow(*scene._roots.front());
    // An OnDestroy may itself have unloaded this scene, and then nothing here may touch it again.
    if (!handle.IsAlive()) return;
    const auto it =
        std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    RAMPART_ASSERT(it != _scenes.end(), "UnloadSceneNow: the scene is not loaded here");
    // Keeps the scene alive until the function returns, so `scene` can still be compared with the
    // active scene after the erase.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    // Falls back to the oldest scene left in the list, or to none.
    if (_activeScene == &scene) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
}

void SceneManager::SetActiveScene(Scene& scene) {
    RAMPART_ASSERT(!scene._persistent, "SetActiveScene: the DontDestroyOnLoad scene cannot be active");
    RAMPART_ASSERT(scene._manager == this, "SetActiveScene: the scene belongs to another manager");
    _activeScene = &scene;
}

Scene& SceneManager::GetSceneAt(int index) const {
    RAMPART_ASSERT(index >= 0 && index < GetSceneCount(), "GetSceneAt: index out of range");
    return *_scenes[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->_name == name) return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& scene : _scenes) {
        if (scene->_buildIndex == buildIndex) return scene.get();
    }
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    if (object.GetParent()) {
        Log::Warning("DontDestroyOnLoad: '" + object.GetName() +
                     "' is not a root object; its whole root object is kept instead");
        while (root->GetParent()) root = root->GetParent();
    }
    MoveObjectToScene(*root, *_persistent);
}

void SceneManager::MoveObjectToScene(SceneObject& object, Scene& scene) {
    RAMPART_ASSERT(scene._manager == this, "MoveObjectToScene: the scene belongs to another manager");
    // Only roots are listed in a scene, so the object leaves its parent first. It therefore
    // becomes a root even when it is already in the target scene.
    if (object.GetParent()) object.SetParent(nullptr, true);
    if (object._scene == &scene) return;
    object._scene->RemoveRoot(object);
    object.SetSceneRecursive(scene);
    scene.AddRoot(object);
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& SceneManager::MakeObject(std::string name, Scene& scene, SceneObject* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, scene, std::move(name)));
    SceneObject& object = *owned;
    // The object's own position in _objects, which lets DestroyObjectNow remove it without a
    // search. It must be updated whenever the object moves in that vector.
    object._storageIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        object._transform.Attach(&parent->_transform, -1);
    } else {
        scene.AddRoot(object);
    }
    object.UpdateActiveInHierarchy();
    return object;
}

SceneObject& SceneManager::CreateObject(std::string name, SceneObject* parent) {
    if (parent) {
        RAMPART_ASSERT(parent->_manager == this, "CreateObject: the parent belongs to another manager");
        RAMPART_ASSERT(!parent->_destroying, "CreateObject: the parent is being destroyed");
        // A child goes into its parent's scene, whichever scene is active.
        return MakeObject(std::move(name), *parent->_scene, parent);
    }
    RAMPART_ASSERT(_activeScene != nullptr, "CreateObject: there is no active scene to put the object in");
    return MakeObject(std::move(name), *_activeScene, nullptr);
}

SceneObject& SceneManager::CreateObject(std::string name, Scene& scene) {
    RAMPART_ASSERT(scene._manager == this, "CreateObject: the scene belongs to another manager");
    return MakeObject(std::move(name), scene, nullptr);
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& object) {
        if (object.ActiveInHierarchy() && object.CompareTag(tag)) found = &object;
        // Returns false once a match is stored, which ends the walk at the first active object
        // with the tag.
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneManager::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    ForEachObject([&](SceneObject& object) {
        if (object.ActiveInHierarchy() && object.CompareTag(tag)) found.push_back(&object);
        return true;
    });
    return found;
}

// ---------------------------------------------------------------------------------------------
// Components and per-frame phases

void SceneManager::RegisterComponent(Component& component) {
    // The index ties the component to its place in both arrays. An index of -1 means it is not in
    // the update list.
    component._updateIndex = static_cast<int>(_updateList.size());
    _updateList.push_back(&component);
    _updateOn.push_back(component._onEnabled ? 1 : 0);
}

// Changes to _onEnabled should go through here: the passes find components by the byte in
// _updateOn, so setting the flag alone would leave the two out of step.
void SceneManager::SetOnEnabled(Component& component, bool on) {
    component._onEnabled = on;
    if (component._updateIndex >= 0) _updateOn[static_cast<std::size_t>(component._updateIndex)] = on ? 1 : 0;
}

void SceneManager::UnregisterComponent(Component& component) {
    if (component._updateIndex < 0) return;
    // Leaves a null entry instead of erasing, so the indexes of other components and a pass in
    // progress stay valid.
    _updateList[static_cast<std::size_t>(component._updateIndex)] = nullptr;
    _updateOn[static_cast<std::size_t>(component._updateIndex)] = 0;
    component._updateIndex = -1;
    // The hole goes at the end of the next pass: compacting here made destroying an object with many
    // components (a screen, a level) walk the whole list once per component.
    _updateListHasHoles = true;
}

void SceneManager::CompactUpdateList() {
    // A running pass relies on fixed positions, so compacting waits until the outermost one has
    // ended.
    if (_iterating > 0 || !_updateListHasHoles) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _updateList.size(); ++i) {
        Component* component = _updateList[i];
        if (!component) continue;
        // With the list A, null, C, component C moves from index 2 to 1 and its on/off byte moves
        // along. Order is kept, so components are still updated in the order they were registered.
        component->_updateIndex = static_cast<int>(kept);
        _updateOn[kept] = _updateOn[i];
        _updateList[kept++] = component;
    }
    _updateList.resize(kept);
    _updateOn.resize(kept);
    _updateListHasHoles = false;
}

void SceneManager::QueueStart(Component& component) {
    // The two flags keep a component from being queued twice and from starting again after a later
    // enable.
    if (component._startQueued || component._started) return;
    component._startQueued = true;
    _startQueue.emplace_back(&component);
}

// Hands out scratch lists like a stack, so a nested user gets a different list from the one its
// caller is still reading. Each acquire needs one release, in reverse order. The lists sit behind
// unique_ptr, so a returned reference stays valid when the pool grows.
std::vector<ObjectHandle>& SceneManager::AcquireHandleScratch() {
    if (_handleScratchDepth == _handleScratch.size())
        _handleScratch.push_back(std::make_unique<std::vector<ObjectHandle>>());
    std::vector<ObjectHandle>& list = *_handleScratch[_handleScratchDepth++];
    list.clear();
    return list;
}

void SceneManager::ReleaseHandleScratch() {
    RAMPART_ASSERT(_handleScratchDepth > 0, "ReleaseHandleScratch without AcquireHandleScratch");
    // Clearing drops the handles but keeps the list's capacity for the next user.
    _handleScratch[--_handleScratchDepth]->clear();
}

void SceneManager::RunStarts() {
    // A Start that leads here again leaves its new components to the pass already running.
    if (_runningStarts) return;
    _runningStarts = true;
    // Components enabled by a Start start in the same pass.
    while (!_startQueue.empty()) {
        // The batch is walked while new components go into the now empty queue, so a Start that
        // enables others does not invalidate this loop.
        _startBatch.swap(_startQueue);
        for (const Ref<Component>& handle : _startBatch) {
            Component* component = handle.Get();
            if (!component) continue;
            // Cleared before the checks below, so a component skipped here can be queued again.
            component->_startQueued = false;
            // One that was switched off before its turn waits for its next OnEnable.
            if (component->_started || !component->_onEnabled || component->IsMarkedForDestruction())
                continue;
            // Set before the call, so anything Start triggers already sees the component as
            // started and does not queue it again.
            component->_started = true;
            CallbackScope scope(component->GetSceneObject());
            component->Start();
        }
        _startBatch.clear();
    }
    _runningStarts = false;
}

// Runs `fn` on each started, enabled component that has work in the given phase. The on/off bytes
// let memchr jump over disabled components and holes without touching the components themselves,
// so a byte for an enabled one must be exactly 1.
template <class Fn> void SceneManager::ForEachUpdatable(uint8_t phase, Fn&& fn) {
    // Components added during the pass wait for the next one; removed ones leave null entries.
    ++_iterating;
    const std::size_t count = _updateList.size();
    constexpr uint8_t allPhases = Component::kEmptyUpdate | Component::kEmptyFixedUpdate | Component::kEmptyLateUpdate;
    for (std::size_t i = 0; i < count; ++i) {
        // To the next component that is on (holes are off). Callbacks may grow the marks, so the
        // search starts from the current storage each time.
        const void* next = std::memchr(_updateOn.data() + i, 1, count - i);
        if (!next) break;
        i = static_cast<std::size_t>(static_cast<const uint8_t*>(next) - _updateOn.data());
        Component* component = _updateList[i];
        // A component empty in this phase but not in the others is skipped and stays listed: one
        // that only has Update is passed over in RunFixedUpdate and still called in RunUpdate.
        if ((component->_emptyPhases & phase) != 0) {
            // Nothing to call in any phase (most components: colliders, renderers, bodies): out of the
            // list for good, so the passes walk only the components that do something per frame.
            if (component->_emptyPhases == allPhases) {
                _updateList[i] = nullptr;
                _updateOn[i] = 0;
                component->_updateIndex = -1;
                _updateListHasHoles = true;
            }
            continue;
        }
        // The byte says only that the component is on. It may still be waiting for its Start, or
        // have been marked for destruction by an earlier callback in this pass.
        if (!component->_started || !component->_onEnabled || component->IsMarkedForDestruction()) continue;
        CallbackScope scope(component->GetSceneObject());
        fn(*component);
    }
    --_iterating;
    // Does nothing when this pass ran inside another one; the outer pass then closes the holes.
    CompactUpdateList();
}

void SceneManager::RunFixedUpdate() {
    ForEachUpdatable(Component::kEmptyFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}

void SceneManager::RunUpdate() {
    ForEachUpdatable(Component::kEmptyUpdate, [](Component& c) { c.Update(); });
}

void SceneManager::RunLateUpdate() {
    ForEachUpdatable(Component::kEmptyLateUpdate, [](Component& c) { c.LateUpdate(); });
}

// Returns true when a batch is open, which tells the caller to leave the syncing to the end of the
// batch. The queued flag gives an object one entry however often it changes meanwhile.
bool SceneManager::DeferSync(SceneObject& object) {
    if (_batchDepth == 0) return false;
    if (!object._refreshQueued) {
        object._refreshQueued = true;
        _deferred.emplace_back(&object);
    }
    return true;
}

void SceneManager::EndActivationBatch() {
    RAMPART_ASSERT(_batchDepth > 0, "EndActivationBatch without BeginActivationBatch");
    // Batches nest: going from depth 2 to 1 does nothing, and only the outermost end syncs the
    // objects.
    if (--_batchDepth > 0) return;
    std::vector<ObjectHandle> deferred;
    // Taken out before syncing, because a Sync may open a new batch and fill _deferred again.
    deferred.swap(_deferred);
    for (const ObjectHandle& handle : deferred) {
        SceneObject* object = handle.Get();
        if (!object) continue;
        object->_refreshQueued = false;
        // Indexed with the size read each time, since a Sync may add components to the object.
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            object->_components[i]->Sync();
            // Sync can lead to the object's destruction, and the loop condition would then read
            // freed memory.
            if (!handle.IsAlive()) break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void SceneManager::Destroy(SceneObject& object, float delay) {
    RAMPART_ASSERT(object._manager == this, "Destroy: the object belongs to another manager");
    if (object._destroying) return;
    if (delay > 0.0f) {
        // A delayed destroy leaves the object unmarked until it is due: at frame time 12.0 with a
        // delay of 0.5 it is due at 12.5. Calling again adds another entry, and whichever comes
        // later finds the object gone.
        _timedDestroys.push_back({object.GetObjectId(), true, Time::CurrentClock().GetFrameTime() + delay});
        return;
    }
    // An object already in the queue is not added twice.
    if (object._marked) return;
    object._marked = true;
    ++SceneObject::s_markedCount;
    _destroyQueue.push_back({object.GetObjectId(), true, 0.0});
}

void SceneManager::Destroy(Component& component, float delay) {
    RAMPART_ASSERT(component._object && component._object->_manager == this,
                   "Destroy: the component belongs to another manager");
    // A component already in teardown is about to be freed, so asking again is ignored.
    if (component._tearingDown) return;
    if (delay > 0.0f) {
        _timedDestroys.push_back(
            {component.GetObjectId(), false, Time::CurrentClock().GetFrameTime() + delay});
        return;
    }
    if (component._marked) return;
    component._marked = true;
    _destroyQueue.push_back({component.GetObjectId(), false, 0.0});
}

void SceneManager::DestroyImmediate(SceneObject& object) {
    AssertNotInCallback(object);
    DestroyObjectNow(object);
}

void SceneManager::DestroyImmediate(Component& component) {
    // Only this object's own depth matters here, because destroying a component leaves the child
    // objects alone.
    RAMPART_ASSERT(component._object->_callbackDepth == 0,
                   "DestroyImmediate: a callback of this object is running; use Destroy instead");
    DestroyComponentNow(component);
}

void SceneManager::AssertNotInCallback(const SceneObject& object) const {
    RAMPART_ASSERT(object._callbackDepth == 0,
                   "DestroyImmediate: a callback of this object or a child is running; use Destroy instead");
    // Destroying an object takes its children too, so a callback running anywhere below it is just
    // as much of a conflict.
    for (const Transform* child : object._transform.GetChildren())
        AssertNotInCallback(*child->GetSceneObject());
}

// Moves the timed entries that are due into the queue, then empties the queue in rounds. What a
// callback marks during one round is handled in the next, so a chain of destroys normally ends
// within a single call.
void SceneManager::ProcessDestroyQueue() {
    const double now = Time::CurrentClock().GetFrameTime();
    for (std::size_t i = 0; i < _timedDestroys.size();) {
        if (_timedDestroys[i].Due <= now + kDestroyTimeEpsilon) {
            _destroyQueue.push_back(_timedDestroys[i]);
            // The index stays put after an erase, because the next entry has moved into this
            // position.
            _timedDestroys.erase(_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (int round = 0; round < kMaxDestroyRounds && !_destroyQueue.empty(); ++round) {
        std::vector<PendingDestroy> batch;
        batch.swap(_destroyQueue);
        for (const PendingDestroy& entry : batch) {
            // Entries hold ids, not pointers, so one whose target was freed earlier in the batch
            // gives null. IsObject then tells which cast is right.
            Object* target = Detail::LookUpObject(entry.Target);
            if (!target) continue; // already gone with its parent or object
            if (entry.IsObject) {
                DestroyObjectNow(*static_cast<SceneObject*>(target));
            } else {
                DestroyComponentNow(*static_cast<Component*>(target));
            }
        }
    }
    if (!_destroyQueue.empty()) {
        Log::Warning("Destroy: objects kept marking more objects for destruction; the rest go next frame");
    }
}

void SceneManager::DestroyComponentNow(Component& component) {
    if (component._tearingDown) return;
    SceneObject& object = *component._object;
    const Ref<Component> handle(component);
    // Set before the callbacks, so a destroy of this component from its own OnDisable or OnDestroy
    // returns early.
    component._tearingDown = true;
    if (component._onEnabled) {
        // Switched off before the call, so OnDisable sees the component as disabled and cannot be
        // triggered twice.
        SetOnEnabled(component, false);
        CallbackScope scope(object);
        component.OnDisable();
    }
    // A component that never had its Awake gets no OnDestroy either.
    if (component._awoken) {
        CallbackScope scope(object);
        component.OnDestroy();
    }
    RAMPART_ASSERT(handle.IsAlive(), "Destroy: a component was freed during its own OnDestroy");
    // Done after the callbacks, so routines and invokes that OnDestroy itself started are ended as
    // well.
    if (component._routineCount > 0) _routines.StopAll(component);
    _invokes.Cancel(component);
    UnregisterComponent(component);
    // Looked up only now, because the callbacks may have added or removed components and shifted
    // its position.
    const auto it = std::find_if(object._components.begin(), object._components.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    // The component is freed when the function returns, by which time the object's list no longer
    // contains it.
    std::unique_ptr<Component> owned = std::move(*it);
    object._components.erase(it);
}

// Tears down an object and everything below it, depth first. The memory goes only after all
// callbacks have run, so an OnDestroy can still reach the object and its other components.
void SceneManager::DestroyObjectNow(SceneObject& object) {
    if (object._destroying) return;
    object._destroying = true;
    const ObjectHandle handle(&object);

    // Children first, in child order (each removes itself from this object's child list).
    while (object._transform.GetChildCount() > 0) {
        // Index 0 each time, because a destroyed child leaves the list and the next one moves up.
        SceneObject& child = *object._transform.GetChild(0)->GetSceneObject();
        RAMPART_ASSERT(!child._destroying, "Destroy: a child is already being destroyed elsewhere");
        DestroyObjectNow(child);
    }

    // OnDisable for every component that was on, then OnDestroy for every awoken one.
    auto& components = object._components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        // Already being removed by a DestroyComponentNow further up the call stack, which handles
        // its callbacks.
        if (component._tearingDown) continue;
        if (component._onEnabled) {
            SetOnEnabled(component, false);
            CallbackScope scope(object);
            component.OnDisable();
        }
    }
    // A separate pass, so every OnDisable on the object comes before the first OnDestroy.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component._tearingDown) continue;
        component._tearingDown = true;
        if (component._awoken) {
            CallbackScope scope(object);
            component.OnDestroy();
        }
    }
    RAMPART_ASSERT(handle.IsAlive(), "Destroy: an object was freed during its own teardown");
    // Children made during OnDestroy go too.
    while (object._transform.GetChildCount() > 0)
        DestroyObjectNow(*object._transform.GetChild(0)->GetSceneObject());

    for (auto& component : components) {
        if (component->_routineCount > 0) _routines.StopAll(*component);
        _invokes.Cancel(*component);
        UnregisterComponent(*component);
    }
    if (object.GetParent()) {
        object._transform.Detach();
    } else {
        object._scene->RemoveRoot(object);
    }
    // Components are freed while their object still exists, so their destructors may still refer
    // to it.
    components.clear();

    // Read this late because destroying children or other objects may have moved this one within
    // _objects.
    const std::size_t index = object._storageIndex;
    std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        // The last object fills the gap, so nothing else shifts. With five objects and index 1,
        // the one at 4 moves to 1 and its stored index is set to 1. Storage order therefore says
        // nothing about creation order.
        _objects[index] = std::move(_objects.back());
        _objects[index]->_storageIndex = index;
    }
    _objects.pop_back();
}

} // namespace Engine
