/*
 * Stores bound objects in a vector, with a map from type to position for lookups, and passes
 * misses up the chain of top containers. Start-up goes in stages: installers bind, then the bound
 * objects are injected, then the registered initialisables run. Flags keep a completed stage from
 * running again.
 */
#include "core/container/Container.h"

#include "core/container/InjectorException.h"
#include "platform/ecs/TypeInfo.h"
#include "platform/services/Assert.h"

namespace Modules::Root::ContainerComponentModel {

Container::Container(std::vector<std::shared_ptr<IInstaller>> installers)
    : _installers(std::move(installers)) {
    for (const auto& installer : _installers)
        RAMPART_ASSERT(installer != nullptr, "Container: null installer");
}

Container::Container(IContainer* topContainer) : _topContainer(topContainer) {}

void Container::Install() {
    if (_installed) return;
    for (const auto& installer : _installers) installer->Install(*this);
    // Set only after the loop, so an installer that throws leaves the container not installed and
    // a later call runs them all again.
    _installed = true;
}

void Container::Init() {
    if (!_installed) Install();
    if (_initialized) return;
    // By index, with a copy of each object: an injection or Init may bind or register more.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        const Object object = _components[i].Value;
        Inject(object);
    }
    // Starts only after the injection loop has ended, so an Init can rely on the objects bound up
    // to then having been injected. An object first bound during this loop gets no injection from
    // here.
    for (std::size_t i = 0; i < _initializables.size(); ++i) {
        const std::shared_ptr<IInitializable> initializable = _initializables[i];
        initializable->Init();
    }
    _initialized = true;
}

// The pointer leads into _components and may dangle once a new type is bound, so callers copy the
// value straight away.
const Object* Container::Find(std::type_index type) const {
    const auto it = _componentIndex.find(type);
    return it == _componentIndex.end() ? nullptr : &_components[it->second].Value;
}

Object Container::Component(std::type_index type) {
    if (const Object* found = Find(type)) return *found;
    if (_topContainer) return _topContainer->Component(type);
    // Reached only in the last container of the chain, after every container before it has missed.
    throw InjectorException::NotAtContainer(Ecs::Demangle(type.name()));
}

void Container::Bind(std::type_index type, Object component) {
    if (const auto it = _componentIndex.find(type); it != _componentIndex.end()) {
        // Rebinding keeps the original position, so the injection order does not change; a value
        // replaced after its turn in Init is not injected again.
        _components[it->second].Value = std::move(component);
        return;
    }
    // The size before the push is the new entry's index: with two entries stored, the third type
    // maps to 2.
    _componentIndex.emplace(type, _components.size());
    _components.push_back({type, std::move(component)});
}

void Container::Inject(const Object& object) {
    // The empty value has no fields to fill.
    if (!object.HasValue()) return;
    InjectFields(object.RuntimeTarget(), object.RuntimeFields());
}

void Container::RegisterInitializable(std::shared_ptr<IInitializable> initializable) {
    RAMPART_ASSERT(initializable != nullptr, "Container::RegisterInitializable: null object");
    _initializables.push_back(std::move(initializable));
}

void Container::SetTopContainer(IContainer* topContainer) {
    _topContainer = topContainer;
}

bool Container::SafeGetComponent(std::type_index type, Object& out) {
    if (const Object* found = Find(type)) {
        out = *found;
        return true;
    }
    if (_topContainer) return _topContainer->SafeGetComponent(type, out);
    // Clears whatever the caller had in `out`, so a failed lookup cannot leave an old object
    // there.
    out = Object();
    return false;
}

} // namespace Modules::Root::ContainerComponentModel
