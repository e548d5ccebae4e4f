/*
 * Creates and recycles entities, registers component pools and builds the filters that pools keep
 * current. A new filter is linked into its pools and filled once; after that, component changes
 * update it, or queue the update while the filter is locked. The sign of a slot's generation tells
 * live from destroyed.
 */
#include "platform/ecs/World.h"

namespace Ecs {

World::World(const Config& config) : _config(config) {
    _entities.reserve(std::max(config.Entities, 1));
    _recycled.reserve(std::max(config.RecycledEntities, 1));
    _pools.reserve(std::max(config.Pools, 1));
}

World::~World() { Destroy(); }

int World::NewEntity() {
    RAMPART_ASSERT(!_destroyed, "NewEntity: world was destroyed");
    int entity;
    if (!_recycled.empty()) {
        entity = _recycled.back();
        _recycled.pop_back();
        EntityData& d = _entities[entity];
        // A slot destroyed at generation 1 holds -1 and comes back as 2, so references packed with
        // 1 no longer match.
        d.Gen = -d.Gen + 1;
    } else {
        entity = static_cast<int>(_entities.size());
        const std::size_t oldCapacity = _entities.capacity();
        _entities.push_back({1, 0});
        if (_entities.capacity() != oldCapacity) {
            // Keep every sparse array as long as the entity storage so adds rarely resize.
            const std::size_t size = _entities.capacity();
            for (auto& pool : _pools) pool->_sparse.resize(size, 0);
            for (auto& [key, filter] : _filters) filter->_sparse.resize(size, 0);
        }
    }
    ++_alive;
    return entity;
}

void World::DelEntity(int entity) {
    RAMPART_DEBUG_ASSERT(IsAlive(entity), "DelEntity: entity is not alive");
    if (!IsAlive(entity)) return;
    EntityData& d = _entities[entity];
    if (d.Components == 0) {
        // An entity that never got a component dies here; OnRemoved does the bookkeeping.
        d.Components = 1;
        // The decrement in OnRemoved must reach 0; from 0 the uint16_t would wrap to 65535 and the
        // entity would stay alive.
        OnRemoved(entity);
        return;
    }
    for (auto it = _pools.rbegin(); it != _pools.rend(); ++it) {
        IPool& pool = **it;
        if (pool.Has(entity)) {
            // Read before Del, which lowers the count and, with the last component, ends the
            // entity; the remaining pools need no look then.
            const bool last = d.Components == 1;
            pool.Del(entity);
            if (last) return;
        }
    }
}

void World::RegisterPool(int typeId, std::unique_ptr<IPool> pool) {
    if (static_cast<std::size_t>(typeId) >= _poolsByType.size()) _poolsByType.resize(typeId + 1, nullptr);
    pool->_sparse.resize(_entities.capacity(), 0);
    pool->_dense.reserve(_config.PoolDenseSize);
    _poolsByType[typeId] = pool.get();
    _pools.push_back(std::move(pool));
}

EntityFilter& World::FilterByIds(std::vector<int> include, std::vector<int> exclude) {
    std::sort(include.begin(), include.end());
    include.erase(std::unique(include.begin(), include.end()), include.end());
    std::sort(exclude.begin(), exclude.end());
    exclude.erase(std::unique(exclude.begin(), exclude.end()), exclude.end());
    for (int id : include)
        RAMPART_ASSERT(!std::binary_search(exclude.begin(), exclude.end(), id),
                       "Filter: a type is both included and excluded");
    // Type ids start at 0, so -1 can separate the lists. Include {5, 2, 5} with exclude {7} gives
    // {2, 5, -1, 7}, distinct from {2, -1, 5, 7}, and the order in which types were named does not
    // matter.
    std::vector<int> key = include;
    key.push_back(-1);
    key.insert(key.end(), exclude.begin(), exclude.end());
    if (auto it = _filters.find(key); it != _filters.end()) return *it->second;

    RAMPART_ASSERT(!_destroyed, "Filter: world was destroyed");
    auto filter = std::unique_ptr<EntityFilter>(new EntityFilter(this, include, exclude));
    filter->_sparse.resize(_entities.capacity(), 0);
    // Small filters (signals) never grow in steady state.
    filter->_dense.reserve(_config.PoolDenseSize);
    filter->_delayed.reserve(_config.PoolDenseSize);
    // Pools keep this raw address; it holds because the filter lives on the heap and leaves the
    // map only in Destroy.
    EntityFilter& ref = *filter;
    _filters.emplace(std::move(key), std::move(filter));

    // Every pool of the lists exists by now (Filter<> creates them), so adds and removals notify it.
    for (int id : include) {
        IPool* pool = PoolByType(id);
        RAMPART_ASSERT(pool, "Filter: included pool missing");
        pool->_includeFilters.push_back(&ref);
        ref._includePools.push_back(pool);
    }
    for (int id : exclude) {
        IPool* pool = PoolByType(id);
        RAMPART_ASSERT(pool, "Filter: excluded pool missing");
        pool->_excludeFilters.push_back(&ref);
        ref._excludePools.push_back(pool);
    }

    // Fill from the smallest included pool, in its dense order.
    IPool* smallest = nullptr;
    for (int id : include) {
        IPool* p = PoolByType(id);
        if (!smallest || p->Count() < smallest->Count()) smallest = p;
    }
    // A match is in every included pool, so scanning one suffices. The include list must not be
    // empty, or smallest is null; the static_assert in Filter ensures this.
    for (int i = 0; i < smallest->Count(); ++i) {
        const int e = smallest->_dense[i];
        if (Matches(ref, e)) ref.AddEntity(e);
    }
    return ref;
}

void World::Destroy() {
    if (_destroyed) return;
    // Makes OnRemoving return at once, as the filters are dropped below anyway.
    _destroying = true;
    for (int e = 0; e < static_cast<int>(_entities.size()); ++e)
        if (IsAlive(e)) DelEntity(e);
    _destroyed = true;
    _destroying = false;
    _filters.clear();
    _poolsByType.clear();
    _pools.clear();
    _entities.clear();
    _recycled.clear();
}

// Called by Unlock once the lock is 0, so the calls below change the arrays instead of queueing
// again.
void EntityFilter::ApplyDelayed() {
    // Ops were queued against the membership as it evolved, so they apply in order; the checks
    // keep a stray duplicate harmless.
    for (const DelayedOp& op : _delayed) {
        if (op.Add) {
            if (!Contains(op.Entity)) AddEntity(op.Entity);
        } else {
            if (Contains(op.Entity)) RemoveEntity(op.Entity);
        }
    }
    _delayed.clear();
}

int EntityFilter::First() {
    // A destroyed member stays in _dense while its removal is queued, hence the liveness test.
    for (int i = 0; i < _count; ++i)
        if (_world->IsAlive(_dense[i])) return _dense[i];
    return -1;
}

} // namespace Ecs
