#pragma once
// Installers that bind objects into a container: scene-component and configuration-asset kinds,
// and the two plain ones that register lists of registering components.
#include <memory>
#include <vector>

#include "core/container/IInstaller.h"
#include "platform/content/Asset.h"
#include "platform/scene/Component.h"

namespace Modules::Root::ContainerComponentModel {

class IContainer;

// An installer that lives on a scene object.
class AMonoInstaller : public Engine::Component, public IInstaller {
public:
    void Install(IContainer& container) override = 0;
};

// An installer that is a configuration asset.
class ASOInstaller : public Engine::Asset, public IInstaller {
public:
    void Install(IContainer& container) override = 0;
};

// Calls Register on each listed scene component, then on each listed configuration asset.
class MonoInstaller : public AMonoInstaller {
public:
    void Install(IContainer& container) override;

    std::vector<Engine::Ref<Engine::Component>> _monoBehaviours;
    std::vector<std::shared_ptr<Engine::Asset>> _scriptableObjects;
};

// Calls Register on each listed configuration asset.
class SOInstaller : public ASOInstaller {
public:
    void Install(IContainer& container) override;

    std::vector<std::shared_ptr<Engine::Asset>> _components;
};

namespace Detail {
// Register of `entry` (which must implement IComponent) into `container`; raises ConversionException.
void RegisterEntry(Engine::Object* entry, IContainer& container);
} // namespace Detail

} // namespace Modules::Root::ContainerComponentModel
