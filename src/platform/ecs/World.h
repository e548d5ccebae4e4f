#pragma once
// A world: entities (small integers with generations), one pool per component type, cached filters.
// An entity ceases to exist when it loses its last component. Destroying the world removes every
// component (so AutoReset hooks run) before the storage goes away.
// Limitations: single-threaded; an entity can hold at most 65535 components.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/ecs/Filter.h"
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/Pool.h"
#include "platform/services/Assert.h"

namespace Ecs {

class World {
public:
    struct Config {
        int Entities = 512;
        int RecycledEntities = 512;
        int Pools = 128;
        int Filters = 128;
        int PoolDenseSize = 128;
    };

    World() : World(Config{}) {}
    explicit World(const Config& config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates an entity without components.
    int NewEntity();
    // Removes every component of the entity, which then ceases to exist.
    void DelEntity(int entity);
    // True when the entity id refers to a live entity.
    bool IsAlive(int entity) const {
        return static_cast<std::size_t>(entity) < _entities.size() && _entities[entity].Gen > 0;
    }
    // Current generation of the slot (> 0 alive, < 0 destroyed).
    int GetEntityGen(int entity) const { return _entities[entity].Gen; }
    int GetComponentsCount(int entity) const { return _entities[entity].Components; }
    // A reference that stays valid only as long as this entity lives.
    PackedEntity PackEntity(int entity) const {
        RAMPART_DEBUG_ASSERT(IsAlive(entity), "PackEntity: entity is not alive");
        return {entity, _entities[entity].Gen};
    }
    // Number of live entities.
    int GetEntitiesCount() const { return _alive; }
    // Number of entity slots ever created (live and destroyed).
    int GetWorldSize() const { return static_cast<int>(_entities.size()); }

    template <class T> Pool<T>& GetPool();
    // All pools created so far, in creation order.
    const std::vector<std::unique_ptr<IPool>>& GetAllPools() const { return _pools; }

    template <class T> T& Get(int entity) { return GetPool<T>().Get(entity); }
    template <class T> T& Add(int entity) { return GetPool<T>().Add(entity); }
    template <class T> bool Has(int entity) { return GetPool<T>().Has(entity); }
    template <class T> T* TryGet(int entity) { return GetPool<T>().TryGet(entity); }
    template <class T> void Del(int entity) { GetPool<T>().Del(entity); }

    // The cached filter for the given include and exclude lists (created on first use).
    template <class IncList, class ExcList = Exc<>> EntityFilter& Filter();

    // Removes every entity (AutoReset hooks run) and frees the storage; the world is unusable after.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

private:
    template <class T> friend class Pool;
    friend class EntityFilter;

    struct EntityData {
        int32_t Gen;
        uint16_t Components;
    };

    IPool* PoolByType(int typeId) const {
        return static_cast<std::size_t>(typeId) < _poolsByType.size() ? _poolsByType[typeId] : nullptr;
    }
    EntityFilter& FilterByIds(std::vector<int> include, std::vector<int> exclude);
    void RegisterPool(int typeId, std::unique_ptr<IPool> pool);
    // Called by pools after a component was added to `entity`.
    void OnAdded(int entity, IPool& pool);
    // Called by pools before a component is removed from `entity`.
    void OnRemoving(int entity, IPool& pool);
    // Called by pools after the removal; destroys the entity when it has no component left.
    void OnRemoved(int entity);
    bool Matches(const EntityFilter& filter, int entity) const;
    bool MatchesWithout(const EntityFilter& filter, int entity, int withoutType) const;
    std::size_t SparseSize() const { return _entities.capacity(); }

    std::vector<EntityData> _entities;
    std::vector<int32_t> _recycled;
    std::vector<IPool*> _poolsByType;
    std::vector<std::unique_ptr<IPool>> _pools;
    std::map<std::vector<int>, std::unique_ptr<EntityFilter>> _filters;
    Config _config;
    int _alive = 0;
    bool _destroyed = false;
    bool _destroying = false;
};

// ---- inline implementation -------------------------------------------------------------------

template <class T> Pool<T>& World::GetPool() {
    const int id = TypeId<T>();
    if (IPool* existing = PoolByType(id)) return static_cast<Pool<T>&>(*existing);
    RAMPART_ASSERT(!_destroyed, "GetPool: world was destroyed");
    auto pool = std::make_unique<Pool<T>>(this);
    Pool<T>& ref = *pool;
    RegisterPool(id, std::move(pool));
    return ref;
}

namespace Detail {
template <class... T> std::vector<int> Ids(Inc<T...>*) { return {TypeId<T>()...}; }
template <class... T> std::vector<int> Ids(Exc<T...>*) { return {TypeId<T>()...}; }
template <class... T> constexpr std::size_t Size(Inc<T...>*) { return sizeof...(T); }
template <class... T> void EnsurePools(World& w, Inc<T...>*) { (w.GetPool<T>(), ...); }
template <class... T> void EnsurePools(World& w, Exc<T...>*) { (w.GetPool<T>(), ...); }
} // namespace Detail

template <class IncList, class ExcList> EntityFilter& World::Filter() {
    static_assert(Detail::Size(static_cast<IncList*>(nullptr)) > 0, "a filter needs at least one included type");
    // The cache key is computed once per (world-independent) instantiation.
    static const std::vector<int> inc = Detail::Ids(static_cast<IncList*>(nullptr));
    static const std::vector<int> exc = Detail::Ids(static_cast<ExcList*>(nullptr));
    Detail::EnsurePools(*this, static_cast<IncList*>(nullptr));
    Detail::EnsurePools(*this, static_cast<ExcList*>(nullptr));
    return FilterByIds(inc, exc);
}

inline bool World::Matches(const EntityFilter& filter, int entity) const {
    // Every sparse array is as long as the entity storage, so live ids index it directly.
    for (const IPool* p : filter._includePools)
        if (p->_sparse[entity] == 0) return false;
    for (const IPool* p : filter._excludePools)
        if (p->_sparse[entity] != 0) return false;
    return true;
}

inline bool World::MatchesWithout(const EntityFilter& filter, int entity, int withoutType) const {
    for (const IPool* p : filter._includePools)
        if (p->_sparse[entity] == 0) return false;
    for (const IPool* p : filter._excludePools)
        if (p->_typeId != withoutType && p->_sparse[entity] != 0) return false;
    return true;
}

inline void World::OnAdded(int entity, IPool& pool) {
    ++_entities[entity].Components;
    for (EntityFilter* f : pool._includeFilters)
        if (Matches(*f, entity)) f->AddEntity(entity);
    // An unlocked filter's membership is exact: the entity lacked the component until now.
    for (EntityFilter* f : pool._excludeFilters)
        if (f->_lock == 0 ? f->Contains(entity) : MatchesWithout(*f, entity, pool._typeId)) f->RemoveEntity(entity);
}

inline void World::OnRemoving(int entity, IPool& pool) {
    if (_destroying) return;
    // An unlocked filter's membership is exact: the entity still has the component.
    for (EntityFilter* f : pool._includeFilters)
        if (f->_lock == 0 ? f->Contains(entity) : Matches(*f, entity)) f->RemoveEntity(entity);
    for (EntityFilter* f : pool._excludeFilters)
        if (MatchesWithout(*f, entity, pool._typeId)) f->AddEntity(entity);
}

inline void World::OnRemoved(int entity) {
    EntityData& d = _entities[entity];
    if (--d.Components == 0) {
        // Generations never wrap: a slot whose generation is exhausted is retired, so an old
        // reference can never match a reused slot.
        const bool retire = d.Gen == INT32_MAX;
        d.Gen = -d.Gen;
        --_alive;
        if (!retire) _recycled.push_back(entity);
    }
}

template <class T> T& Pool<T>::Add(int entity) {
    RAMPART_DEBUG_ASSERT(_world->IsAlive(entity), "Pool::Add: entity is not alive");
    RAMPART_DEBUG_ASSERT(!Has(entity), "Pool::Add: entity already has this component");
    if (static_cast<std::size_t>(entity) >= _sparse.size())
        _sparse.resize(std::max<std::size_t>(_world->SparseSize(), static_cast<std::size_t>(entity) + 1), 0);
    const int slot = _count;
    if (static_cast<std::size_t>(slot) == _dense.size()) {
        _dense.push_back(entity);
        if constexpr (!IsTag) {
            _data.emplace_back();
            if constexpr (HasAutoReset<T>) T::AutoReset(_data.back());
        }
    } else {
        _dense[slot] = entity;
        if constexpr (!IsTag && !HasAutoReset<T>) _data[slot] = T{};
    }
    _count = slot + 1;
    _sparse[entity] = slot + 1;
    _world->OnAdded(entity, *this);
    return Slot(slot);
}

template <class T> T& Pool<T>::Get(int entity) {
    if (Has(entity)) return Slot(_sparse[entity] - 1);
    return Add(entity);
}

template <class T> T* Pool<T>::TryGet(int entity) {
    return Has(entity) ? &Slot(_sparse[entity] - 1) : nullptr;
}

template <class T> void Pool<T>::ResetSlot(int dense) {
    if constexpr (!IsTag && HasAutoReset<T>) T::AutoReset(_data[dense]);
    (void)dense;
}

template <class T> void Pool<T>::Del(int entity) {
    if (!Has(entity)) return;
    _world->OnRemoving(entity, *this);
    const int slot = _sparse[entity] - 1;
    ResetSlot(slot);
    const int last = --_count;
    if (slot != last) {
        const int moved = _dense[last];
        _dense[slot] = moved;
        _sparse[moved] = slot + 1;
        if constexpr (!IsTag) std::swap(_data[slot], _data[last]);
    }
    _sparse[entity] = 0;
    _world->OnRemoved(entity);
}

template <class T> void Pool<T>::DelAll() {
    if constexpr (!HasAutoReset<T>) {
        bool allUnlocked = true;
        for (EntityFilter* f : _includeFilters) allUnlocked = allUnlocked && f->_lock == 0;
        if (_excludeFilters.empty() && allUnlocked && !_world->_destroying) {
            // Every member of a filter that includes T has T, so those filters simply empty; no
            // filter gains members. Only the owners' bookkeeping remains.
            for (EntityFilter* f : _includeFilters) f->Clear();
            for (int slot = _count - 1; slot >= 0; --slot) {
                const int entity = _dense[slot];
                _sparse[entity] = 0;
                _world->OnRemoved(entity);
            }
            _count = 0;
            return;
        }
    }
    // Removing from the back never moves an element.
    for (int slot = _count - 1; slot >= 0; --slot) {
        const int entity = _dense[slot];
        _world->OnRemoving(entity, *this);
        ResetSlot(slot);
        _count = slot;
        _sparse[entity] = 0;
        _world->OnRemoved(entity);
    }
}

inline void EntityFilter::AddEntity(int entity) {
    if (_lock > 0) {
        _delayed.push_back({true, entity});
        return;
    }
    if (static_cast<std::size_t>(entity) >= _sparse.size())
        _sparse.resize(std::max<std::size_t>(_world->SparseSize(), static_cast<std::size_t>(entity) + 1), 0);
    if (static_cast<std::size_t>(_count) == _dense.size()) _dense.push_back(entity);
    else _dense[_count] = entity;
    _sparse[entity] = ++_count;
}

inline void EntityFilter::Clear() {
    for (int i = 0; i < _count; ++i) _sparse[_dense[i]] = 0;
    _count = 0;
}

inline void EntityFilter::RemoveEntity(int entity) {
    if (_lock > 0) {
        _delayed.push_back({false, entity});
        return;
    }
    const int slot = _sparse[entity] - 1;
    const int last = --_count;
    if (slot != last) {
        const int moved = _dense[last];
        _dense[slot] = moved;
        _sparse[moved] = slot + 1;
    }
    _sparse[entity] = 0;
}

inline EntityFilter::Iterator EntityFilter::begin() {
    Lock();
    return Iterator(this, 0);
}

inline EntityFilter::Iterator::Iterator(EntityFilter* filter, int index)
    : _filter(filter), _index(index), _end(filter->_count) {
    SkipDead();
}

inline void EntityFilter::Iterator::SkipDead() {
    // A member can only be stale when a change was queued during this iteration (or while the world
    // is being destroyed, when filters are no longer maintained). Stale members - destroyed, or no
    // longer matching - are skipped, so a system never reads a component its entity lost.
    const World& w = *_filter->_world;
    if (_filter->_delayed.empty() && !w._destroying) return;
    while (_index < _end) {
        const int e = _filter->_dense[_index];
        if (w.IsAlive(e) && w.Matches(*_filter, e)) break;
        ++_index;
    }
}

inline bool PackedEntity::Unpack(const World& world, int& out) const {
    if (!IsAlive(world)) return false;
    out = Id;
    return true;
}

inline bool PackedEntity::IsAlive(const World& world) const {
    return Gen > 0 && world.IsAlive(Id) && world.GetEntityGen(Id) == Gen;
}

} // namespace Ecs
