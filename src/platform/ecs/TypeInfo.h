#pragma once
// Process-wide small integer ids and readable names for component and shared-object types.
#include <atomic>
#include <string>
#include <typeinfo>

namespace Ecs {

namespace Detail {
inline std::atomic<int> NextTypeId{0};
} // namespace Detail

// Readable C++ name of a mangled type name ("Modules::RP::Components::DestroySignal").
std::string Demangle(const char* mangled);

// Dense id of T, the same for every world; assigned on first use.
template <class T> int TypeId() {
    static const int id = Detail::NextTypeId.fetch_add(1, std::memory_order_relaxed);
    return id;
}

// Readable name of T, computed once.
template <class T> const std::string& TypeName() {
    static const std::string name = Demangle(typeid(T).name());
    return name;
}

} // namespace Ecs
