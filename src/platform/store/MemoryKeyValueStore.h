#pragma once
// A key-value store that lives in memory only: unit tests, and the fallback when no save file
// can be used. Same semantics as the SQLite store, except that nothing outlives the object.
// Limitations: Save() has nothing to make durable and always succeeds.
#include "platform/store/KeyValueStore.h"

#include <functional>
#include <map>
#include <string>

namespace Engine {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    // Removes key (nothing happens when it is missing).
    void DeleteKey(std::string_view key) override;
    // Removes every key.
    void DeleteAll() override;
    // Nothing to commit; always true.
    bool Save() override { return true; }
    // Every stored key with its value, sorted by key.
    std::vector<StoredEntry> Entries() const override;

protected:
    const StoredValue* Find(std::string_view key) const override;
    void Put(std::string_view key, StoredValue value) override;

private:
    std::map<std::string, StoredValue, std::less<>> _values;
};

} // namespace Engine
