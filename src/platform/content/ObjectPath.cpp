/*
 * Checks the form of an object path, without looking up objects.
 */
#include "platform/content/ObjectPath.h"

#include <algorithm>

namespace Engine {

std::string ObjectPathSyntaxError(std::string_view path) {
    if (path.empty()) return "an object path must not be empty";
    if (path.front() == '/') return "an object path is relative to the object holding the field";
    std::size_t start = 0;
    // `<=` also visits the empty name after a trailing slash: "Body/" reaches start 5, equal to
    // its size, and is refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end == start) return "an object path must not contain empty names";
        start = end + 1;
    }
    return {};
}

} // namespace Engine
