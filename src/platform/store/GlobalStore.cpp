/*
 * Routes static persistence through one swappable store pointer and reads integers from it with
 * kind and range checks. A bad value is logged through ReportStoredValueOnce, whose memory of past
 * messages lasts until the next SetPrefs.
 */
#include "platform/store/GlobalStore.h"

#include <set>
#include <utility>

#include "platform/services/Log.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace Engine {

namespace {
KeyValueStore& DefaultStore() {
    static MemoryKeyValueStore store;
    return store;
}

KeyValueStore* g_current = nullptr;

std::set<std::pair<std::string, std::string>, std::less<>>& Reported() {
    static std::set<std::pair<std::string, std::string>, std::less<>> reported;
    return reported;
}
} // namespace

KeyValueStore& Prefs() {
    return g_current ? *g_current : DefaultStore();
}

void SetPrefs(KeyValueStore* store) {
    g_current = store;
    Reported().clear();
}

void ReportStoredValueOnce(std::string_view key, const std::string& message) {
    // Key and message together are the identity, so a key whose bad value changes from -5 to -6 is
    // logged again.
    if (Reported().emplace(std::string(key), message).second) Log::Error(message);
}

int ReadCheckedInt(std::string_view key, int missing, int min, int max) {
    const KeyValueStore& store = Prefs();
    const std::optional<ValueKind> kind = store.KindOfKey(key);
    // Asking for the kind first separates a missing key from a wrong kind, since GetInt gives the
    // default for both.
    if (!kind) return missing;
    const std::string fallback = "; using " + std::to_string(missing);
    if (*kind != ValueKind::Int) {
        ReportStoredValueOnce(key, "Stored value " + std::string(key) + " has kind " + KindName(*kind) +
                                       ", expected " + KindName(ValueKind::Int) + fallback);
        return missing;
    }
    const int value = store.GetInt(key, missing);
    if (value < min || value > max) {
        // An open bound is left out of the text: with min 0 and max INT_MAX, a stored -5 reads
        // "expected at least 0".
        std::string expected = min == INT_MIN ? "at most " + std::to_string(max)
                               : max == INT_MAX
                                   ? "at least " + std::to_string(min)
                                   : "in [" + std::to_string(min) + ", " + std::to_string(max) + "]";
        ReportStoredValueOnce(key, "Stored value " + std::string(key) + " is " + std::to_string(value) +
                                       ", expected " + expected + fallback);
        return missing;
    }
    return value;
}

} // namespace Engine
