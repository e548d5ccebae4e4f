#pragma once
// The process-wide current key-value store, for game code whose persistence is static (saved
// progress, wallets, settings). The app points it at the SQLite save file at start-up; tests point
// it at a MemoryKeyValueStore of their own. Until something is set, a built-in in-memory store is
// current, so early or stray reads and writes never crash (and never reach a file).
// Limitations: not owning (the caller keeps the store alive while it is current); main thread only.
#include "platform/store/KeyValueStore.h"

namespace Engine {

// The current store.
KeyValueStore& Prefs();
// Makes `store` current; nullptr switches back to the built-in in-memory store.
void SetPrefs(KeyValueStore* store);

} // namespace Engine
