#pragma once
// A random order of the m repeatable levels that survives restarts: the running index last asked
// for and the value it gave are kept in the current key-value store (Engine::Prefs) under
// LAST_ID_VALUE_SAVE_KEY / LAST_VALUE_SAVE_KEY followed by the save key. Every m indices a new
// order is drawn (from Engine::Random), never starting with the value that ended the previous one
// (for m >= 2). After a restart only the saved index keeps its value; the rest of the order is new.
// Limitations: main thread only. With m = 0 (an empty level list, a content error) there is
// nothing to order: Get returns 0 and logs one error per shuffle. Stored values of the wrong kind
// are logged and read as 0; a stored value that is not in the order is ignored.
#include <string>
#include <string_view>
#include <vector>

namespace Modules::LevelSpawner::Data {

class RandomIDShuffle {
public:
    static constexpr std::string_view LAST_ID_VALUE_SAVE_KEY = "M_RK_SHUFFLE_last_id_value_";
    static constexpr std::string_view LAST_VALUE_SAVE_KEY = "M_RK_SHUFFLE_last_value_";

    int Current = 0;      // the running index last asked for
    std::vector<int> IDS; // a permutation of 0 .. m - 1

    // An order of `amount` values under `saveKey`: restored from the store when saved there,
    // otherwise freshly shuffled with Current = 0.
    RandomIDShuffle(std::string saveKey, int amount);

    // The value for running index `id`; a new cycle of m indices draws a new order first.
    int Get(int id);
    // Draws a new order that does not begin with the value the old one ended with.
    void Shuffle();
    // Draws a new order, then puts the saved value back at the saved index (see the banner).
    void Load();
    // True when both keys are in the store.
    bool HasSave() const;
    // Stores Current and its value, and flushes the store.
    void Save();

    // The suffix of both store keys.
    const std::string& SaveKey() const { return _saveKey; }
    // The full store key of Current.
    std::string LastIdValueKey() const;
    // The full store key of Current's value.
    std::string LastValueKey() const;

private:
    // The position of running index `id` in IDS (IDS must not be empty).
    std::size_t PositionOf(int id) const;

    std::string _saveKey;
    bool _reportedEmpty = false;
};

} // namespace Modules::LevelSpawner::Data
