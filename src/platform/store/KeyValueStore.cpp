/*
 * Builds the typed getters and setters on two virtual calls, Find and Put, so a concrete store
 * deals only with whole StoredValue variants. Each typed getter accepts just the alternative it
 * asks for and converts nothing.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/services/Assert.h"

#include <cmath>

namespace Engine {

const char* KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    }
    return "unknown";
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const StoredValue* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoredValue* value = Find(key);
    // An int 3 under key is not read as 3.0: get_if yields null for another alternative and the
    // default is returned.
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, and a NaN in saved progress is always a bug upstream.
    RAMPART_ASSERT(!std::isnan(value), "KeyValueStore::SetFloat: value is NaN");
    Put(key, value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoredValue* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    // Returned as a copy, because Find's pointer holds only until the next write.
    return stored ? *stored : std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // The view is turned into an owning string, so the stored text doesn't depend on the caller's
    // buffer.
    Put(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<ValueKind> KeyValueStore::KindOfKey(std::string_view key) const {
    const StoredValue* value = Find(key);
    if (!value) return std::nullopt;
    return KindOf(*value);
}

} // namespace Engine
