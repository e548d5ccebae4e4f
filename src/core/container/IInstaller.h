#pragma once
// Creates services and binds them into a container; run once by the container's Install.
namespace Modules::Root::ContainerComponentModel {

class IContainer;

class IInstaller {
public:
    virtual ~IInstaller() = default;
    // Binds what this installer provides into the container.
    virtual void Install(IContainer& container) = 0;
};

} // namespace Modules::Root::ContainerComponentModel
