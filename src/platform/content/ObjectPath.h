#pragma once
// Object paths: how a template field names another object of the same template, relative to the
// object that holds the field ("Body/Head" = child "Body", then its child "Head"). Reading keeps
// the path as text; the step that builds the object tree resolves it.
#include <string>
#include <string_view>

namespace Engine {

// A relative object path as authored, before resolution. Empty Path = no reference.
struct ObjectPath {
    std::string Path;
    std::string Pointer; // where the path was written, for errors found when resolving it
};

// Why `path` is not a well-formed object path (names separated by '/'), or "" when it is.
std::string ObjectPathSyntaxError(std::string_view path);

} // namespace Engine
