#pragma once
// The components of one kind that are currently on (enabled and active), in the order they were
// switched on, so the animation driver can step them without searching the scene. Components add
// themselves in OnEnable and remove themselves in OnDisable; removal during a walk leaves a gap that
// is closed once no walk is running, and components switched on during a walk wait for the next one.
// Limitations: main thread only; one process-wide list per component type.
#include <cstddef>
#include <vector>

#include "platform/services/Assert.h"

namespace Engine::Detail {

template <class T> class ActiveList {
public:
    // The list of T.
    static ActiveList& Instance() {
        static ActiveList list;
        return list;
    }

    // Appends `item`; `slot` (kept by the item) receives its position.
    void Add(T& item, int& slot) {
        RAMPART_ASSERT(slot < 0, "ActiveList: the component is already listed");
        slot = static_cast<int>(_entries.size());
        _entries.push_back({&item, &slot});
    }
    // Removes the item whose position is in `slot` (a negative slot is ignored).
    void Remove(int& slot) {
        if (slot < 0) return;
        _entries[static_cast<std::size_t>(slot)] = {};
        slot = -1;
        _gaps = true;
        if (_walking == 0) Compact();
    }
    // Calls `visit` for every item listed when the walk began and still listed when reached.
    template <class F> void ForEach(F&& visit) {
        ++_walking;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (T* item = _entries[i].Item) visit(*item);
        }
        if (--_walking == 0 && _gaps) Compact();
    }
    int GetCount() const {
        int count = 0;
        for (const Entry& entry : _entries) count += entry.Item ? 1 : 0;
        return count;
    }

private:
    struct Entry {
        T* Item = nullptr;
        int* Slot = nullptr;
    };

    void Compact() {
        std::size_t kept = 0;
        for (Entry& entry : _entries) {
            if (!entry.Item) continue;
            *entry.Slot = static_cast<int>(kept);
            _entries[kept++] = entry;
        }
        _entries.resize(kept);
        _gaps = false;
    }

    std::vector<Entry> _entries;
    int _walking = 0;
    bool _gaps = false;
};

} // namespace Engine::Detail
