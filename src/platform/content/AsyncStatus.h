#pragma once
// The outcome of an asynchronous content load (asset loader handles, scene load operations).
namespace Engine {

enum class AsyncStatus {
    None,      // still loading (or released)
    Succeeded, // done, the result is usable
    Failed,    // done, refused; the errors tell why
};

// The status's name, for logs and tests.
inline const char* ToString(AsyncStatus status) {
    switch (status) {
    case AsyncStatus::None:
        return "None";
    case AsyncStatus::Succeeded:
        return "Succeeded";
    case AsyncStatus::Failed:
        return "Failed";
    }
    return "?";
}

} // namespace Engine
