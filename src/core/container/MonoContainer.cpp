/*
 * Fills a plain container from the lists set on a scene component and lets it answer the lookups.
 * Awake calls Init, which calls the virtual Install; that creates the wrapped container, runs the
 * installers, then registers the listed components, which bind back through this wrapper. The
 * forwarding methods go through RequireContainer, so Install has to start before they are used.
 * The parent is read once, when the container is created, so the parent's own Install must have
 * begun by then.
 */
#include "core/container/MonoContainer.h"

#include "core/container/ConversionException.h"
#include "core/container/IComponent.h"
#include "platform/ecs/TypeInfo.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Modules::Root::ContainerComponentModel {

namespace Detail {
void RegisterEntry(Engine::Object* entry, IContainer& container) {
    // A cast of null gives null, so an empty entry and one of the wrong type end in the same
    // throw, with "null" or the dynamic type's name in the message.
    auto* component = dynamic_cast<IComponent*>(entry);
    if (!component)
        throw ConversionException(entry ? Ecs::Demangle(typeid(*entry).name()) : std::string("null"),
                                  Ecs::TypeName<IComponent>());
    component->Register(container);
}
} // namespace Detail

void MonoInstaller::Install(IContainer& container) {
    for (const auto& entry : _monoBehaviours) Detail::RegisterEntry(entry.Get(), container);
    for (const auto& entry : _scriptableObjects) Detail::RegisterEntry(entry.get(), container);
}

void SOInstaller::Install(IContainer& container) {
    for (const auto& entry : _components) Detail::RegisterEntry(entry.get(), container);
}

void MonoContainer::Awake() {
    try {
        Init();
    } catch (const std::exception& e) {
        Engine::Log::Error("container on \"" + GetSceneObject().GetName() + "\": " + e.what());
    }
}

void MonoContainer::Init() {
    if (!_installed) Install();
    _container->Init();
}

void MonoContainer::Install() {
    if (_installed) return;
    // Has to come first, because installers get *this and their Bind calls are forwarded to
    // `_container`.
    CreateContainer();
    // Bound by plain pointer, so the container does not keep the scene object alive.
    _container->Bind<Engine::SceneObject>(&GetSceneObject());
    for (const auto& installer : _monoInstallers) {
        RAMPART_ASSERT(installer.IsAlive(), "MonoContainer: a listed installer is missing");
        installer->Install(*this);
    }
    for (const auto& installer : _soInstallers) {
        RAMPART_ASSERT(installer != nullptr, "MonoContainer: a listed asset installer is missing");
        installer->Install(*this);
    }
    for (const auto& entry : _monoComponents) Detail::RegisterEntry(entry.Get(), *this);
    for (const auto& entry : _soComponents) Detail::RegisterEntry(entry.get(), *this);
    _container->Install();
    // Set last, so an exception above leaves it false and the next Install starts over with a new
    // container.
    _installed = true;
}

void MonoContainer::CreateContainer() {
    IContainer* parent = _useCustomTopContainer ? CustomTop() : SceneContainer::Instance();
    _container = std::make_unique<Container>(parent);
}

IContainer* MonoContainer::RequireContainer() const {
    RAMPART_ASSERT(_container != nullptr, "MonoContainer: used before Install");
    return _container.get();
}

Object MonoContainer::Component(std::type_index type) { return RequireContainer()->Component(type); }
void MonoContainer::Bind(std::type_index type, ContainerComponentModel::Object component) {
    RequireContainer()->Bind(type, std::move(component));
}
void MonoContainer::Inject(const ContainerComponentModel::Object& object) { RequireContainer()->Inject(object); }
void MonoContainer::RegisterInitializable(std::shared_ptr<IInitializable> initializable) {
    RequireContainer()->RegisterInitializable(std::move(initializable));
}
void MonoContainer::SetTopContainer(IContainer* topContainer) { RequireContainer()->SetTopContainer(topContainer); }
bool MonoContainer::SafeGetComponent(std::type_index type, ContainerComponentModel::Object& out) {
    return RequireContainer()->SafeGetComponent(type, out);
}

void AppContainer::Install() {
    if (_installed) return;
    // Set before the base Install so that installers already find this container through
    // Instance(). The guard is repeated above because the one in the base would run after this
    // assignment.
    _instance = this;
    GetManager().DontDestroyOnLoad(GetSceneObject());
    MonoContainer::Install();
}

void AppContainer::CreateContainer() { _container = std::make_unique<Container>(CustomTop()); }

void SceneContainer::Install() {
    if (_installed) return;
    _instance = this;
    MonoContainer::Install();
}

void SceneContainer::CreateContainer() {
    // Null when no AppContainer is installed yet; lookups that miss here then have no parent to
    // ask until SetTopContainer gives one.
    IContainer* parent = _useCustomTopContainer ? CustomTop() : AppContainer::Instance();
    _container = std::make_unique<Container>(parent);
}

} // namespace Modules::Root::ContainerComponentModel
