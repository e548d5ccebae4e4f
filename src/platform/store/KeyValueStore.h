#pragma once
// The game's persistent key-value store: one int, float or text per key (progress, wallets,
// settings). Typed like a preferences store: reading a key stored as another kind returns the
// caller's default. Writes take effect at once for readers; Save() makes them durable.
// Limitations: single-threaded; keys are exact byte strings; floats may not be NaN.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// The kind of a stored value; the order matches the alternatives of StoredValue.
enum class ValueKind { Int, Float, String };

using StoredValue = std::variant<int, float, std::string>;

// The kind of a stored value.
inline ValueKind KindOf(const StoredValue& value) {
    return static_cast<ValueKind>(value.index());
}
// Lower-case name of a kind as state dumps and the save file show it: "int", "float", "string".
const char* KindName(ValueKind kind);

// One key with its value, as listed by KeyValueStore::Entries.
struct StoredEntry {
    std::string Key;
    StoredValue Value;
    bool operator==(const StoredEntry&) const = default;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The int stored under key, or defaultValue when the key is missing or holds another kind.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Stores an int under key, replacing whatever the key held.
    void SetInt(std::string_view key, int value);
    // The float stored under key, or defaultValue when the key is missing or holds another kind.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Stores a float under key, replacing whatever the key held; NaN is a programmer error.
    void SetFloat(std::string_view key, float value);
    // The text stored under key, or defaultValue when the key is missing or holds another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Stores a text under key, replacing whatever the key held.
    void SetString(std::string_view key, std::string_view value);
    // True when key holds a value of any kind.
    bool HasKey(std::string_view key) const;
    // The kind of the value under key, if any.
    std::optional<ValueKind> KindOfKey(std::string_view key) const;

    // Removes key (nothing happens when it is missing).
    virtual void DeleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;
    // Makes every write so far durable; false when they could not be (the values stay readable).
    virtual bool Save() = 0;
    // Every stored key with its value, sorted by key.
    virtual std::vector<StoredEntry> Entries() const = 0;

protected:
    // The value under key, or null; valid until the next write.
    virtual const StoredValue* Find(std::string_view key) const = 0;
    // Stores value under key, replacing whatever the key held.
    virtual void Put(std::string_view key, StoredValue value) = 0;
};

} // namespace Engine
