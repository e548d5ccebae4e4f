#pragma once
// Sparse-set storage of one component type in one world.
// Dense arrays hold the components and their owners; a sparse array maps entity -> dense slot.
// Limitations: references returned by Get/Add are invalidated by the next add to the same pool
// (the dense array may grow); removal swaps the last element into the hole.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ecs/TypeInfo.h"
#include "platform/services/Assert.h"

namespace Ecs {

class World;
class EntityFilter;

// A component type may define `static void AutoReset(T&)`: it runs on every freshly created slot and
// whenever the component is removed (also by entity or world destruction).
template <class T>
concept HasAutoReset = requires(T& c) { T::AutoReset(c); };

// Type-erased part of a pool: membership and the hooks the world and filters need.
class IPool {
public:
    virtual ~IPool() = default;
    IPool(const IPool&) = delete;
    IPool& operator=(const IPool&) = delete;

    // True when the entity has this component.
    bool Has(int entity) const {
        return static_cast<std::size_t>(entity) < _sparse.size() && _sparse[entity] != 0;
    }
    // Removes the component when present; the entity ceases to exist with its last component.
    virtual void Del(int entity) = 0;
    // Removes the component from every entity that has it.
    virtual void DelAll() = 0;
    // Number of entities that have the component.
    int Count() const { return _count; }
    // Owners in dense order (valid up to Count()).
    const int32_t* Entities() const { return _dense.data(); }
    // Id of the component type (same in every world).
    int TypeIdValue() const { return _typeId; }
    // Readable name of the component type.
    const std::string& TypeNameValue() const { return _typeName; }
    World& GetWorld() const { return *_world; }

protected:
    IPool(World* world, int typeId, const std::string& typeName)
        : _world(world), _typeId(typeId), _typeName(typeName) {}

    World* _world;
    int _typeId;
    const std::string& _typeName;
    std::vector<int32_t> _sparse; // entity -> dense slot + 1; 0 = absent
    std::vector<int32_t> _dense;  // dense slot -> entity
    int _count = 0;
    std::vector<EntityFilter*> _includeFilters; // filters that require this component
    std::vector<EntityFilter*> _excludeFilters; // filters that forbid it

    friend class World;
    friend class EntityFilter;
};

// Storage of components of type T.
template <class T> class Pool final : public IPool {
public:
    static constexpr bool IsTag = std::is_empty_v<T>;

    explicit Pool(World* world) : IPool(world, TypeId<T>(), TypeName<T>()) {}

    // The entity's component; adds a zeroed one when missing.
    T& Get(int entity);
    // Adds a zeroed component; the entity must not have one yet.
    T& Add(int entity);
    // The component of an entity known to have it (a filter member); unchecked in release builds.
    T& Ref(int entity) {
        RAMPART_DEBUG_ASSERT(Has(entity), "Pool::Ref: entity lacks the component");
        return Slot(_sparse[entity] - 1);
    }
    // The entity's component, or nullptr when it has none.
    T* TryGet(int entity);
    void Del(int entity) override;
    void DelAll() override;

private:
    T& Slot(int dense) {
        if constexpr (IsTag) {
            static T tag{};
            (void)dense;
            return tag;
        } else {
            return _data[dense];
        }
    }
    void ResetSlot(int dense);

    std::vector<T> _data; // unused for tags
};

} // namespace Ecs
