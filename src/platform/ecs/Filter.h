#pragma once
// A cached, live set of the entities that have every included and none of the excluded components.
// While any iteration is in progress, membership changes are queued and applied when the last
// iteration ends (nested and repeated iterations included). Members that were destroyed or stopped
// matching during an iteration are skipped when the iteration reaches them.
#include <cstdint>
#include <vector>

#include "platform/services/Assert.h"

namespace Ecs {

class World;
class IPool;

template <class... T> struct Inc {};
template <class... T> struct Exc {};

class EntityFilter {
public:
    EntityFilter(const EntityFilter&) = delete;
    EntityFilter& operator=(const EntityFilter&) = delete;

    class Iterator;
    struct Sentinel {};

    // Starts an iteration; the returned iterator holds the filter's lock until it is destroyed.
    Iterator begin();
    Sentinel end() const { return {}; }

    // Number of member entities (including those whose removal is still queued).
    int Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    // True when the entity is currently a member.
    bool Contains(int entity) const {
        return static_cast<std::size_t>(entity) < _sparse.size() && _sparse[entity] != 0;
    }
    // First live member, or -1 when there is none.
    int First();
    World& GetWorld() const { return *_world; }
    const std::vector<int>& IncludedTypes() const { return _include; }
    const std::vector<int>& ExcludedTypes() const { return _exclude; }

private:
    friend class World;
    template <class T> friend class Pool;
    EntityFilter(World* world, std::vector<int> include, std::vector<int> exclude)
        : _world(world), _include(std::move(include)), _exclude(std::move(exclude)) {}

    void AddEntity(int entity);
    void RemoveEntity(int entity);
    void Clear();
    void Lock() { ++_lock; }
    // Inline for the common end of an iteration: nothing was queued meanwhile.
    void Unlock() {
        RAMPART_DEBUG_ASSERT(_lock > 0, "EntityFilter: unlock without lock");
        if (--_lock > 0 || _delayed.empty()) return;
        ApplyDelayed();
    }
    void ApplyDelayed();

    struct DelayedOp {
        bool Add;
        int32_t Entity;
    };

    World* _world;
    std::vector<int> _include;
    std::vector<int> _exclude;
    std::vector<IPool*> _includePools; // resolved once, same order as _include
    std::vector<IPool*> _excludePools;
    std::vector<int32_t> _dense;
    std::vector<int32_t> _sparse; // entity -> dense slot + 1
    int _count = 0;
    int _lock = 0;
    std::vector<DelayedOp> _delayed;
};

class EntityFilter::Iterator {
public:
    Iterator(EntityFilter* filter, int index);
    Iterator(Iterator&& other) noexcept : _filter(other._filter), _index(other._index), _end(other._end) {
        other._filter = nullptr;
    }
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    Iterator& operator=(Iterator&&) = delete;
    ~Iterator() {
        if (_filter) _filter->Unlock();
    }

    int operator*() const { return _filter->_dense[_index]; }
    Iterator& operator++() {
        ++_index;
        SkipDead();
        return *this;
    }
    bool operator!=(Sentinel) const { return _index < _end; }
    bool operator==(Sentinel) const { return _index >= _end; }

private:
    void SkipDead();

    EntityFilter* _filter;
    int _index;
    int _end;
};

} // namespace Ecs
