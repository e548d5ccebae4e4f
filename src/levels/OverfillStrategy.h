#pragma once
// How a level catalogue maps level indices past the end of its list back onto the list.
#include <cstdint>

namespace Modules::LevelSpawner {

enum class OverfillStrategy : int32_t {
    Loop = 0,       // replay the repeatable tail in order
    PureRandom = 1, // any level of the whole list, drawn afresh on every call
    Shuffled = 2,   // the repeatable tail in a stored random order, reshuffled every cycle
};

} // namespace Modules::LevelSpawner
