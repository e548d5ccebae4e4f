#pragma once
// Raised when a container lookup reaches the end of its chain without an object of the type.
// The message is the type's full name followed by " is not at container".
#include <stdexcept>
#include <string>

namespace Modules::Root::ContainerComponentModel {

class InjectorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The exception for a missing object of the named type.
    static InjectorException NotAtContainer(const std::string& typeName) {
        return InjectorException(typeName + " is not at container");
    }
};

} // namespace Modules::Root::ContainerComponentModel
