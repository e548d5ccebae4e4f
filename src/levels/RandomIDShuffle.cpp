/*
 * Keeps a permutation of 0 to m - 1 and reads it cyclically by a running index. The constructor
 * fills the order, then restores it through Load or shuffles it; after that Get decides when to
 * redraw, and saves the index with its value on each call for a non-empty order.
 */
#include "levels/RandomIDShuffle.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "data/progress/StoredValues.h"
#include "platform/scene/Random.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::LevelSpawner::Data {

RandomIDShuffle::RandomIDShuffle(std::string saveKey, int amount) : _saveKey(std::move(saveKey)) {
    const bool saved = HasSave();
    IDS.resize(static_cast<std::size_t>(std::max(0, amount)));
    std::iota(IDS.begin(), IDS.end(), 0);
    if (saved)
        Load();
    else
        Shuffle();
}

std::string RandomIDShuffle::LastIdValueKey() const {
    return std::string(LAST_ID_VALUE_SAVE_KEY) + _saveKey;
}

std::string RandomIDShuffle::LastValueKey() const {
    return std::string(LAST_VALUE_SAVE_KEY) + _saveKey;
}

std::size_t RandomIDShuffle::PositionOf(int id) const {
    // A non-negative remainder, so a corrupt negative stored index still lands inside the order.
    const auto m = static_cast<long long>(IDS.size());
    // For m = 4, -1 % 4 is -1 and adding 4 gives 3; the outer remainder brings a non-negative 2 +
    // 4 back to 2.
    return static_cast<std::size_t>(((static_cast<long long>(id) % m) + m) % m);
}

int RandomIDShuffle::Get(int id) {
    if (IDS.empty()) {
        if (!_reportedEmpty) {
            _reportedEmpty = true;
            Engine::Log::Error("RandomIDShuffle " + _saveKey +
                               ": nothing to order (empty level list); every index gives 0");
        }
        return 0;
    }
    // Asking again for the current index must not redraw, or its value would change. With m = 3,
    // indices 3, 4 and 5 share an order and 6 draws the next.
    if (id != Current && PositionOf(id) == 0) Shuffle();
    Current = id;
    Save();
    return IDS[PositionOf(Current)];
}

void RandomIDShuffle::Shuffle() {
    if (IDS.empty()) return;
    const int previousLast = IDS.back();
    const int m = static_cast<int>(IDS.size());
    for (std::size_t i = 0; i < IDS.size(); ++i) {
        const auto b = static_cast<std::size_t>(Engine::Random::Range(0, m));
        std::swap(IDS[i], IDS[b]);
    }
    // An old order ending in 2 followed by {2, 0, 1} becomes {1, 0, 2}; with a single entry the
    // swap changes nothing.
    if (IDS.front() == previousLast) std::swap(IDS.front(), IDS.back());
}

void RandomIDShuffle::Load() {
    const int lastId = RP::Data::ReadStoredInt(LastIdValueKey(), 0);
    const int lastValue = RP::Data::ReadStoredInt(LastValueKey(), 0);
    Shuffle();
    const auto found = std::find(IDS.begin(), IDS.end(), lastValue);
    if (found == IDS.end()) return; // the list became shorter: the saved value no longer exists
    // Swapping keeps IDS a permutation. With m = 4, saved index 6 and value 3, a fresh {3, 0, 2,
    // 1} becomes {2, 0, 3, 1}; Current = 6 then lets Get(6) return 3 without a redraw.
    std::iter_swap(found, IDS.begin() + static_cast<std::ptrdiff_t>(PositionOf(lastId)));
    Current = lastId;
}

bool RandomIDShuffle::HasSave() const {
    const Engine::KeyValueStore& store = Engine::Prefs();
    return store.HasKey(LastIdValueKey()) && store.HasKey(LastValueKey());
}

void RandomIDShuffle::Save() {
    if (IDS.empty()) return;
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(LastIdValueKey(), Current);
    store.SetInt(LastValueKey(), IDS[PositionOf(Current)]);
    store.Save();
}

} // namespace Modules::LevelSpawner::Data
