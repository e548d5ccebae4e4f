#include "platform/store/GlobalStore.h"

#include "platform/store/MemoryKeyValueStore.h"

namespace Engine {

namespace {
KeyValueStore& DefaultStore() {
    static MemoryKeyValueStore store;
    return store;
}

KeyValueStore* g_current = nullptr;
} // namespace

KeyValueStore& Prefs() {
    return g_current ? *g_current : DefaultStore();
}

void SetPrefs(KeyValueStore* store) {
    g_current = store;
}

} // namespace Engine
