#pragma once
// A scene object: a named node of a scene with a tag, a layer, an active flag, a transform (which
// holds the parent/children links) and the scene components it owns. Objects are made and destroyed
// through their SceneManager (or Engine::Destroy); refer to them with ObjectHandle, never by a pointer
// kept across frames.
// Activation: an object is active in the hierarchy when it and every ancestor are active. Changing
// that runs the components' callbacks over the subtree, parent before children, components in the
// order they were added (see Component.h for the rules).
// Limitations: main thread only; component lookups are linear scans.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Component;
class Scene;
class SceneManager;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The tag ("Untagged" unless set), e.g. "Enemy" or "Wall".
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // The layer, 0 to 31 (physics masks and cameras use it).
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);

    // The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    // True when this object and all its ancestors are active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Sets the own active flag; components below get OnEnable / OnDisable (and Awake the first time).
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    SceneObject* GetParent() const;
    // Re-parents (nullptr: a root of its scene). See Transform::SetParent for worldPositionStays.
    // A child always belongs to its parent's scene.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int GetChildCount() const { return _transform.GetChildCount(); }
    SceneObject* GetChild(int index) const;
    // The descendant at a relative path of child names separated by '/' ("Body/Head"); the empty
    // path is this object. Inactive objects are found too. nullptr when a name does not match.
    SceneObject* Find(std::string_view path) const;

    Scene& GetScene() const { return *_scene; }
    SceneManager& GetManager() const { return *_manager; }
    ObjectHandle GetHandle() { return ObjectHandle(this); }
    // True once Destroy was called on this object or an ancestor (it goes at the end of the frame).
    bool IsMarkedForDestruction() const;

    // Adds a new component of type T (constructed from `args`); on an active object it gets Awake and
    // OnEnable at once (or when the surrounding activation batch ends).
    template <class T, class... Args> T& AddComponent(Args&&... args);
    // The first component of type T (or derived from it) on this object, or nullptr.
    template <class T> T* GetComponent() const;
    template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
    // All components of type T on this object.
    template <class T> std::vector<T*> GetComponents() const;
    // The first T on this object or a descendant (depth first, in child order); inactive objects are
    // skipped unless `includeInactive`.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    // Every T on this object and its descendants, in the same order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The first T on this object or an ancestor (nearest first); inactive objects are skipped unless
    // `includeInactive`.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    // Adds a component made elsewhere (component registries); same rules as AddComponent<T>.
    Component& AddComponent(std::unique_ptr<Component> component);
    int GetComponentCount() const { return static_cast<int>(_components.size()); }
    Component& GetComponentAt(int index) const;
    // Calls the method named `method` on every component that lists it; returns how many did.
    int SendMessage(std::string_view method);

private:
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend class CallbackScope;

    SceneObject(SceneManager& manager, Scene& scene, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    void OnParentChanged(SceneObject* oldParent);
    void UpdateActiveInHierarchy();
    void RefreshSubtree();
    void SetSceneRecursive(Scene& scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    SceneManager* _manager;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _marked = false;        // Destroy was called; it goes at the end of the frame
    // Objects alive with _marked set, across all managers: none lets the ancestor walk be skipped.
    static inline int s_markedCount = 0;
    bool _destroying = false;    // teardown has begun
    bool _refreshQueued = false; // waiting for the activation batch to end
    int _callbackDepth = 0;      // callbacks of this object's components currently running
    std::size_t _storageIndex = 0;
    Transform _transform{this};
    std::vector<std::unique_ptr<Component>> _components;
};

// Marks an object as running one of its components' callbacks (DestroyImmediate refuses such objects).
class CallbackScope {
public:
    explicit CallbackScope(SceneObject& object) : _object(object) { ++_object._callbackDepth; }
    ~CallbackScope() { --_object._callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    SceneObject& _object;
};

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
}

namespace Detail {
// The component as a T, or nullptr. A final T matches only its own type, which a type comparison
// settles; dynamic_cast walks the class hierarchy of every component it is asked about (layout asks
// for the canvas and rect of each ancestor every time).
template <class T, class C> T* ComponentAs(C* component) {
    if constexpr (std::is_final_v<T>)
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}
} // namespace Detail

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* match = Detail::ComponentAs<T>(component.get())) return match;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : _components) {
        if (auto* match = Detail::ComponentAs<T>(component.get())) result.push_back(match);
    }
    return result;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& component : _components) {
        if (auto* match = Detail::ComponentAs<T>(component.get())) {
            out.push_back(match);
            if (firstOnly) return;
        }
    }
    for (const Transform* child : _transform.GetChildren()) {
        child->GetSceneObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object; object = object->GetParent()) {
        if (!includeInactive && !object->_activeInHierarchy) continue;
        if (T* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

} // namespace Engine
