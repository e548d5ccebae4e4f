/*
 * Implements the scene object's side of the hierarchy: child lookup, component attachment, and the
 * active flag and scene pointer that depend on the parent. Parent and child links are read from
 * the transform, while each object caches its own hierarchy-wide active flag. A change of flag or
 * parent first recomputes that cache over the whole subtree, and only then lets components react
 * through Sync, so callbacks meet settled flags. Since callbacks may destroy objects, loops that
 * run them hold handles and test these before touching an object again.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Assert.h"

namespace Engine {

SceneObject::SceneObject(SceneManager& manager, Scene& scene, std::string name)
    : _manager(&manager), _scene(&scene), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // An object that dies while marked gives its count back; otherwise the count would never
    // return to zero and IsMarkedForDestruction would lose its shortcut.
    if (_marked) --s_markedCount;
}

void SceneObject::SetLayer(int layer) {
    RAMPART_ASSERT(layer >= 0 && layer <= 31, "SceneObject::SetLayer: layers are 0 to 31");
    _layer = layer;
}

SceneObject* SceneObject::GetParent() const {
    const Transform* parent = _transform.GetParent();
    return parent ? parent->GetSceneObject() : nullptr;
}

SceneObject* SceneObject::GetChild(int index) const {
    return _transform.GetChild(index)->GetSceneObject();
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    _transform.SetParent(parent ? &parent->_transform : nullptr, worldPositionStays);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) return nullptr; // "a//b", "/a" and "a/" name nothing
        const SceneObject* next = nullptr;
        for (const Transform* child : current->_transform.GetChildren()) {
            if (child->GetSceneObject()->_name == name) {
                next = child->GetSceneObject();
                break;
            }
        }
        if (!next) return nullptr;
        // For "Body/", the first pass matches Body and leaves an empty path, so the loop would end
        // and return Body. This test rejects the trailing slash, which the empty-name test never
        // gets to see.
        if (slash != std::string_view::npos && path.empty()) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::IsMarkedForDestruction() const {
    if (s_markedCount == 0) return false;
    for (const SceneObject* object = this; object; object = object->GetParent()) {
        if (object->_marked) return true;
    }
    return false;
}

Component& SceneObject::GetComponentAt(int index) const {
    RAMPART_ASSERT(index >= 0 && index < GetComponentCount(),
                   "SceneObject::GetComponentAt: index out of range");
    return *_components[static_cast<std::size_t>(index)];
}

int SceneObject::SendMessage(std::string_view method) {
    int called = 0;
    const ObjectHandle self(this);
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_components[i]->CallMethod(method)) ++called;
        // A called method may destroy this object, so the handle is tested before the loop
        // condition reads _components again.
        if (!self.IsAlive()) break;
    }
    return called;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    AttachComponent(std::move(component));
    return added;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    RAMPART_ASSERT(component && component->_object == nullptr,
                   "AddComponent: the component already has an object");
    Component& added = *component;
    // The owner must be set and the component stored and registered before Sync, which may run
    // callbacks that rely on all three.
    added._object = this;
    _components.push_back(std::move(component));
    _manager->RegisterComponent(added);
    added.Sync();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const bool before = _activeInHierarchy;
    UpdateActiveInHierarchy();
    // Under an inactive parent the hierarchy flag stays false whichever way the own flag goes, so
    // no component is synced.
    if (before != _activeInHierarchy) RefreshSubtree();
}

void SceneObject::UpdateActiveInHierarchy() {
    const SceneObject* parent = GetParent();
    // Reads the parent's cached flag, so a parent must be updated before its children.
    _activeInHierarchy = _activeSelf && (!parent || parent->_activeInHierarchy);
    for (const Transform* child : _transform.GetChildren())
        child->GetSceneObject()->UpdateActiveInHierarchy();
}

void SceneObject::RefreshSubtree() {
    // Snapshot first: callbacks may add, move or destroy objects of this subtree (and refresh others:
    // each nesting level has its own list).
    SceneManager& manager = *_manager;
    std::vector<ObjectHandle>& order = manager.AcquireHandleScratch();
    struct Release {
        SceneManager& Manager;
        ~Release() { Manager.ReleaseHandleScratch(); }
    } release{manager};
    auto collect = [&order](auto& self, SceneObject& object) -> void {
        order.emplace_back(&object);
        for (const Transform* child : object._transform.GetChildren()) self(self, *child->GetSceneObject());
    };
    collect(collect, *this);
    for (const ObjectHandle& handle : order) {
        SceneObject* object = handle.Get();
        if (!object) continue;
        // Indexing with a fresh size each pass tolerates callbacks that add components, which
        // could invalidate iterators.
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            object->_components[i]->Sync();
            if (!handle.IsAlive()) break;
        }
    }
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (const Transform* child : _transform.GetChildren()) child->GetSceneObject()->SetSceneRecursive(scene);
}

void SceneObject::OnParentChanged(SceneObject* oldParent) {
    SceneObject* parent = GetParent();
    // The transform already has its new parent here, but _scene is still the old one, so the root
    // entry must go before SetSceneRecursive overwrites it. A null oldParent means the object was
    // a root.
    if (!oldParent) _scene->RemoveRoot(*this);
    if (parent) {
        if (parent->_scene != _scene) SetSceneRecursive(*parent->_scene);
    } else {
        // A detached object becomes a root of the scene it was already in.
        _scene->AddRoot(*this);
    }
    const bool before = _activeInHierarchy;
    UpdateActiveInHierarchy();
    if (before != _activeInHierarchy) RefreshSubtree();
}

} // namespace Engine
