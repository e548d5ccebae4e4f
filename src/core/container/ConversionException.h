#pragma once
// Raised when a container object is asked for as a type it does not have (an installer or lookup
// that expects one type and finds an object of another). Always a programming or set-up error.
#include <stdexcept>
#include <string>

namespace Modules::Root::ContainerComponentModel {

class ConversionException : public std::runtime_error {
public:
    // `actual` and `requested` are readable type names.
    ConversionException(const std::string& actual, const std::string& requested)
        : std::runtime_error(actual + " cannot be converted to " + requested) {}
};

} // namespace Modules::Root::ContainerComponentModel
