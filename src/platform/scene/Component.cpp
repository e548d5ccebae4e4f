/*
 * Drives a component's lifecycle callbacks from its flags and the state of its object, and
 * forwards routines and delayed calls to the schedulers reached through the scene manager. Sync is
 * the central step: it compares the wanted state with what was already delivered and runs the
 * callbacks that close the gap. Calls by name go through a method table shared by the instances of
 * a type. The forwarding methods find the manager through the owning object, so the component must
 * be attached first.
 */
#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace Engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // Before the component is attached, just the flag changes; there is no object state to compare
    // it with yet.
    if (_object) Sync();
}

bool Component::IsMarkedForDestruction() const {
    return _marked || (_object && _object->IsMarkedForDestruction());
}

void Component::Sync() {
    if (!_object || _tearingDown) return;
    SceneObject& object = *_object;
    SceneManager& manager = object.GetManager();
    // When the manager defers the sync, no callback runs here and the lifecycle flags stay as they
    // are.
    if (manager.DeferSync(object)) return;

    const auto objectLive = [&object] { return object.ActiveInHierarchy() && !object._destroying; };
    if (!_awoken && objectLive()) {
        // Set before the call, so a nested Sync, such as one caused by Awake changing its own
        // enabled switch, does not run Awake twice.
        _awoken = true;
        CallbackScope scope(object);
        Awake();
    }
    // Callbacks may change the state again; each step re-reads it, and nested Syncs see the flags.
    const bool wantOn = _awoken && _enabled && objectLive() && !_tearingDown;
    // If Awake switched the component off, wantOn is false by now and OnEnable is not run.
    if (wantOn && !_onEnabled) {
        manager.SetOnEnabled(*this, true);
        if (!_started) manager.QueueStart(*this);
        CallbackScope scope(object);
        OnEnable();
    } else if (!wantOn && _onEnabled) {
        manager.SetOnEnabled(*this, false);
        CallbackScope scope(object);
        OnDisable();
    }
    // Tests the object and not _enabled, so disabling just the component leaves its routines
    // running.
    if (!objectLive() && _routineCount > 0) StopAllRoutines();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    RAMPART_ASSERT(_object != nullptr, "StartRoutine: the component is not attached to an object");
    if (!_object->ActiveInHierarchy() || _tearingDown || _object->_destroying) {
        Log::Warning("StartRoutine: " + GetTypeName() + " on '" + _object->GetName() +
                     "' cannot start a routine while its object is inactive or being destroyed; not started");
        return {};
    }
    return GetManager().GetRoutines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    GetManager().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_routineCount > 0) GetManager().GetRoutines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return GetManager().GetRoutines().IsRunning(handle);
}

void Component::Invoke(std::string_view method, float delay) {
    // A repeat rate of 0 stands for a single call.
    InvokeRepeating(method, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    const MethodTable::Method* call = GetMethods().Find(method);
    if (!call) {
        Log::Error("Invoke: " + GetTypeName() + " on '" + _object->GetName() + "' has no method named '" +
                   std::string(method) + "' (list it in DeclareMethods); the call is ignored");
        return;
    }
    if (repeatRate < 0.0f) repeatRate = 0.0f;
    // A negative or NaN delay fails the comparison and becomes 0, so -2 is scheduled with no
    // delay.
    GetManager().GetInvokes().Schedule(*this, std::string(method), *call, delay > 0.0f ? delay : 0.0,
                                       repeatRate);
}

void Component::CancelInvoke() {
    GetManager().GetInvokes().Cancel(*this);
}
void Component::CancelInvoke(std::string_view method) {
    GetManager().GetInvokes().Cancel(*this, method);
}
bool Component::IsInvoking() const {
    return GetManager().GetInvokes().IsInvoking(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return GetManager().GetInvokes().IsInvoking(*this, method);
}

bool Component::HasMethod(std::string_view method) const {
    return GetMethods().Find(method) != nullptr;
}

bool Component::CallMethod(std::string_view method) {
    const MethodTable::Method* call = GetMethods().Find(method);
    if (!call) return false;
    CallbackScope scope(*_object);
    (*call)(*this);
    return true;
}

const MethodTable& Component::GetMethods() const {
    // One table per dynamic type, built from the first instance asked.
    static std::map<std::type_index, std::unique_ptr<MethodTable>> tables;
    auto& table = tables[std::type_index(typeid(*this))];
    if (!table) {
        table = std::make_unique<MethodTable>();
        // DeclareMethods is not const, hence the cast. The table it fills serves later instances
        // of the type too, so its entries must not depend on the state of this object.
        const_cast<Component*>(this)->DeclareMethods(*table);
    }
    return *table;
}

std::string Component::GetTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle returns malloc'ed memory, so it is freed here, after the name was copied. On
    // failure the pointer is null, which free accepts.
    std::free(demangled);
    return name;
}

} // namespace Engine
