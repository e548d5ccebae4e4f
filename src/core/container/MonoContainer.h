#pragma once
// Scene-component containers: a MonoContainer wraps a plain Container, fills it from its installers
// and registering components when its object is created, and forwards every lookup to it.
// AppContainer (first scene, survives scene loads) and SceneContainer (one per scene) are the two
// well-known instances the chain falls through to.
// Limitations: main thread only; Instance() reads null once the instance was destroyed.
#include <memory>
#include <vector>

#include "core/container/Container.h"
#include "core/container/Installers.h"
#include "platform/content/Asset.h"
#include "platform/scene/Component.h"

namespace Modules::Root::ContainerComponentModel {

class MonoContainer : public Engine::Component, public IContainer {
public:
    using IContainer::Bind;
    using IContainer::Component;
    using IContainer::Inject;
    using IContainer::RegisterInitializable;
    using IContainer::SafeGetComponent;

    // Installs (once) and initialises the container.
    void Init() override;
    // Creates the container and runs installers and registering components (once).
    void Install() override;
    ContainerComponentModel::Object Component(std::type_index type) override;
    void Bind(std::type_index type, ContainerComponentModel::Object component) override;
    void Inject(const ContainerComponentModel::Object& object) override;
    void RegisterInitializable(std::shared_ptr<IInitializable> initializable) override;
    void SetTopContainer(IContainer* topContainer) override;
    bool SafeGetComponent(std::type_index type, ContainerComponentModel::Object& out) override;

    std::vector<Engine::Ref<AMonoInstaller>>& MonoInstallers() { return _monoInstallers; }
    std::vector<Engine::Ref<Engine::Component>>& MonoComponents() { return _monoComponents; }
    bool UseCustomTopContainer() const { return _useCustomTopContainer; }
    bool IsInstalled() const { return _installed; }
    // The wrapped container (null before Install).
    IContainer* GetContainer() const { return _container.get(); }

    std::vector<Engine::Ref<AMonoInstaller>> _monoInstallers;
    std::vector<Engine::Ref<Engine::Component>> _monoComponents;
    std::vector<std::shared_ptr<ASOInstaller>> _soInstallers;
    std::vector<std::shared_ptr<Engine::Asset>> _soComponents;
    bool _useCustomTopContainer = false;
    Engine::Ref<MonoContainer> _topContainer;

protected:
    // Installs and initialises; a set-up error (a listed entry of the wrong kind, a missing
    // dependency) is logged with the object's name instead of ending the program.
    void Awake() override;
    // Makes `_container` with the default parent of this kind of container.
    virtual void CreateContainer();
    // The container to use as parent when `_useCustomTopContainer` is set (null when gone).
    IContainer* CustomTop() const { return _topContainer.Get(); }
    IContainer* RequireContainer() const;

    std::unique_ptr<IContainer> _container;
    bool _installed = false;
};

// The application container: lives in the first scene and survives every scene load.
class AppContainer : public MonoContainer {
public:
    // The installed application container, or nullptr.
    static AppContainer* Instance() { return _instance.Get(); }
    void Install() override;

protected:
    void CreateContainer() override;

private:
    static inline Engine::Ref<AppContainer> _instance;
};

// The container of one scene; its lookups fall through to the application container.
class SceneContainer : public MonoContainer {
public:
    // The installed scene container, or nullptr.
    static SceneContainer* Instance() { return _instance.Get(); }
    void Install() override;

protected:
    void CreateContainer() override;

private:
    static inline Engine::Ref<SceneContainer> _instance;
};

} // namespace Modules::Root::ContainerComponentModel
