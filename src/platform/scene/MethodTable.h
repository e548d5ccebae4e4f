#pragma once
// The methods a component type lets others call by name: delayed calls (Invoke) and animation events.
// A component type fills its table in DeclareMethods; the table is built once per type and shared.
// Limitations: only methods without arguments and without a result; names are case-sensitive.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;

class MethodTable {
public:
    using Method = std::function<void(Component&)>;

    // Lists `method` under `name`; a later entry with the same name replaces the earlier one.
    template <class T> void Add(std::string name, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "MethodTable::Add: T must be a component type");
        Add(std::move(name), Method([method](Component& c) { (static_cast<T&>(c).*method)(); }));
    }
    // Lists a callable under `name` (it receives the component it was called on).
    void Add(std::string name, Method method) {
        for (auto& [existing, call] : _methods) {
            if (existing == name) {
                call = std::move(method);
                return;
            }
        }
        _methods.emplace_back(std::move(name), std::move(method));
    }
    // The method listed under `name`, or nullptr.
    const Method* Find(std::string_view name) const {
        for (const auto& [existing, call] : _methods) {
            if (existing == name) return &call;
        }
        return nullptr;
    }
    // Number of listed methods.
    int GetCount() const { return static_cast<int>(_methods.size()); }

private:
    std::vector<std::pair<std::string, Method>> _methods;
};

} // namespace Engine
