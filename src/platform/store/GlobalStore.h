#pragma once
// The process-wide current key-value store, for game code whose persistence is static (saved
// progress, wallets, settings). The app points it at the SQLite save file at start-up; tests point
// it at a MemoryKeyValueStore of their own. Until something is set, a built-in in-memory store is
// current, so early or stray reads and writes never crash (and never reach a file).
// Limitations: not owning (the caller keeps the store alive while it is current); main thread only.
#include <climits>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace Engine {

// The current store.
KeyValueStore& Prefs();
// Makes `store` current; nullptr switches back to the built-in in-memory store. Forgets which
// stored values were reported (ReportStoredValueOnce).
void SetPrefs(KeyValueStore* store);

// Logs `message` as an error about the stored value under `key`, unless the very same message was
// already logged for that key since the current store was set: readers that look at a value
// several times in a session (at start-up, at each level) report a bad one once.
void ReportStoredValueOnce(std::string_view key, const std::string& message);

// Reads that distrust the store. A value of another kind, or outside [min, max], is reported once
// ("Stored value <key> ...; using <missing>") and `missing` is returned; the stored value itself is
// left as it is until a real save overwrites it. A missing key gives `missing` without a message.
int ReadCheckedInt(std::string_view key, int missing, int min = INT_MIN, int max = INT_MAX);

} // namespace Engine
