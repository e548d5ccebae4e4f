/*
 * Keeps values in an ordered map, which gives Entries its sorting; the transparent comparator
 * std::less<> lets lookups take a string_view without building a string.
 */
#include "platform/store/MemoryKeyValueStore.h"

namespace Engine {

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    _values.clear();
}

std::vector<StoredEntry> MemoryKeyValueStore::Entries() const {
    std::vector<StoredEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) entries.push_back({key, value});
    return entries;
}

const StoredValue* MemoryKeyValueStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    // Points into the map's own node, so a later Put on the same key changes the value behind it.
    return it == _values.end() ? nullptr : &it->second;
}

void MemoryKeyValueStore::Put(std::string_view key, StoredValue value) {
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

} // namespace Engine
