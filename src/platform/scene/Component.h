#pragma once
// The base of scene components: behaviour attached to a scene object, driven by the engine loop.
// Lifecycle rules:
// - Awake: once, when the object is (or first becomes) active in the hierarchy; also for a disabled
//   component. Added to an active object: at once (or when the open activation batch ends).
// - OnEnable / OnDisable: whenever "enabled and object active in the hierarchy" turns on / off; the
//   first OnEnable directly follows Awake. Destruction runs OnDisable first if the component was on.
// - Start: once, before the component's first FixedUpdate or Update, at the start of the next fixed
//   step or Update phase after its first OnEnable (a component added during Update starts next frame).
// - Update / FixedUpdate / LateUpdate: only while enabled, active, started and not marked for
//   destruction; in the order components were added. An override must not call this base class's
//   version (a call to it tells the loop the type has none and it is not called again).
// - OnDestroy: when the component (or its object) is really destroyed, only if Awake ran.
// Routines and delayed calls follow the rules in RoutineScheduler.h and InvokeScheduler.h.
// Limitations: main thread only. Do not DestroyImmediate the object whose callback is running.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

// Physics types come with the physics module; components only need their names here.
class Collider;
struct Collision;
class SceneManager;

class Component : public Object {
public:
    // The authored on/off switch: `component.enabled = false;` runs OnDisable as the rules say.
    class EnabledProperty {
    public:
        EnabledProperty& operator=(bool value) {
            _owner->SetEnabled(value);
            return *this;
        }
        EnabledProperty& operator=(const EnabledProperty& other) { return *this = static_cast<bool>(other); }
        operator bool() const { return _owner->IsEnabled(); }

    private:
        friend class Component;
        explicit EnabledProperty(Component* owner) : _owner(owner) {}
        EnabledProperty(const EnabledProperty&) = delete;
        Component* _owner;
    };

    Component() = default;
    ~Component() override;

    EnabledProperty enabled{this};
    // Turns the component on or off (same as assigning `enabled`).
    void SetEnabled(bool value);
    bool IsEnabled() const { return _enabled; }
    // True while enabled, its object active in the hierarchy, and OnEnable delivered.
    bool IsActiveAndEnabled() const { return _onEnabled; }
    bool IsAwake() const { return _awoken; }
    bool HasStarted() const { return _started; }
    // True once Destroy was called on this component or its object.
    bool IsMarkedForDestruction() const;

    // The owning scene object and its transform.
    SceneObject& GetSceneObject() const { return *_object; }
    Transform& GetTransform() const { return _object->GetTransform(); }
    SceneManager& GetManager() const { return _object->GetManager(); }
    bool CompareTag(std::string_view tag) const { return _object->CompareTag(tag); }
    template <class T> T* GetComponent() const { return _object->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return _object->GetComponentInChildren<T>(includeInactive);
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        return _object->GetComponentInParent<T>(includeInactive);
    }

    // Starts a timed routine owned by this component. On an inactive object it logs a warning and
    // returns a null handle (the routine does not run).
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this engine (a finished or null handle is ignored).
    void StopRoutine(RoutineHandle handle);
    // Stops every routine owned by this component.
    void StopAllRoutines();
    // True while the routine runs.
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls the method listed as `method` after `delay` seconds (logs an error if there is none).
    void Invoke(std::string_view method, float delay);
    // Calls it after `delay` seconds and then every `repeatRate` seconds until cancelled.
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    // Cancels every pending delayed call of this component, or only those of one method.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    // True while a delayed call is pending (of one method, when named).
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // True when this component's type lists a method named `method`.
    bool HasMethod(std::string_view method) const;
    // Calls the listed method now; false when there is none.
    bool CallMethod(std::string_view method);
    // The component's C++ type name, for messages.
    std::string GetTypeName() const;

    // The contact callbacks physics delivers (each a bit of the set found empty).
    enum class ContactCallback : uint8_t { TriggerEnter = 1, TriggerExit = 2, CollisionEnter = 4 };
    // Physics and particle callbacks, delivered by those modules to every component of the object.
    // The base contact callbacks do nothing but note that the type has none, so physics stops calling them.
    virtual void OnTriggerEnter(Collider& other) { (void)other; NoteEmpty(ContactCallback::TriggerEnter); }
    virtual void OnTriggerExit(Collider& other) { (void)other; NoteEmpty(ContactCallback::TriggerExit); }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; NoteEmpty(ContactCallback::CollisionEnter); }
    virtual void OnParticleSystemStopped() {}

    // False once the callback was found to be the empty base one (a delivery to it does nothing).
    bool MayHandle(ContactCallback callback) const { return (_emptyContacts & static_cast<uint8_t>(callback)) == 0; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing but note that the type has none, so the loop stops calling them.
    virtual void Update() { _emptyPhases |= kEmptyUpdate; }
    virtual void FixedUpdate() { _emptyPhases |= kEmptyFixedUpdate; }
    virtual void LateUpdate() { _emptyPhases |= kEmptyLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Lists the methods callable by name. Called once per type; call the base class's version first
    // to inherit its entries.
    virtual void DeclareMethods(MethodTable& table) { (void)table; }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class RoutineScheduler;

    // Brings Awake / OnEnable / OnDisable in line with the current state.
    void Sync();
    const MethodTable& GetMethods() const;

    SceneObject* _object = nullptr;
    int _updateIndex = -1;
    int _routineCount = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnabled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _marked = false;
    bool _tearingDown = false;
    // Per-frame callbacks found to be the empty base ones (overrides never call those).
    static constexpr uint8_t kEmptyUpdate = 1, kEmptyFixedUpdate = 2, kEmptyLateUpdate = 4;
    uint8_t _emptyPhases = 0;
    void NoteEmpty(ContactCallback callback) { _emptyContacts |= static_cast<uint8_t>(callback); }
    uint8_t _emptyContacts = 0; // contact callbacks found to be the empty base ones
};

} // namespace Engine
