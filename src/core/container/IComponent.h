#pragma once
// An object that binds itself (or objects it owns) into a container when the container installs.
namespace Modules::Root::ContainerComponentModel {

class IContainer;

class IComponent {
public:
    virtual ~IComponent() = default;
    // Binds this object, or objects it owns, into the container.
    virtual void Register(IContainer& container) = 0;
};

} // namespace Modules::Root::ContainerComponentModel
