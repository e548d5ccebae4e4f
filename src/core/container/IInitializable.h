#pragma once
// An object a container initialises once, after every stored object has been injected.
namespace Modules::Root::ContainerComponentModel {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    // Called once by the container's Init, in registration order.
    virtual void Init() = 0;
};

} // namespace Modules::Root::ContainerComponentModel
