#pragma once
// A handle to a scene object, component, transform or scene that knows when its target is gone.
// Every dereference checks the target's slot and generation, so a destroyed target reads as null
// instead of dangling. A target marked with Destroy stays reachable until the end of the frame.
// Limitations: main thread only; a handle is as large as two ints and never keeps its target alive.
#include <cstddef>
#include <type_traits>

#include "platform/scene/Object.h"
#include "platform/services/Assert.h"

namespace Engine {

class SceneObject;

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->GetObjectId() : ObjectId{}) {}
    Ref(T& target) : _id(static_cast<const Object&>(target).GetObjectId()) {}
    // A handle to a derived type converts to a handle to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _id(other.GetId()) {}

    // The target, or nullptr when the handle is null or the target was destroyed.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T>: T must derive from Engine::Object");
        return static_cast<T*>(Detail::LookUpObject(_id));
    }
    // True while the target exists.
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    // The target; asserts that it still exists.
    T* operator->() const {
        T* target = Get();
        RAMPART_ASSERT(target != nullptr, "Ref: the target was destroyed or the handle is null");
        return target;
    }
    T& operator*() const { return *operator->(); }

    // The raw id (slot and generation) this handle holds.
    ObjectId GetId() const { return _id; }
    bool IsNull() const { return _id.IsNull(); }
    // Forgets the target.
    void Reset() { _id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }

private:
    ObjectId _id;
};

// The usual handle to a scene object.
using ObjectHandle = Ref<SceneObject>;

} // namespace Engine
