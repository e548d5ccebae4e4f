#pragma once
// The game's screen ids and layers. Every id lives on MainLayer; every (id, layer) pair the game
// requests needs a template in the screens collection.
#include <cstdint>

namespace Modules::RP::UI {

enum class MainScreens : int32_t {
    TTS = 0,            // the start screen before a level; a tap leaves it
    GamePlay = 1,       // the overlay during play
    RoundCompleted = 2, // the level was won
    RoundFailed = 3,    // the level was lost
    PlayerBonuses = 4,  // the bonus choice
    BarrelShop = 5,     // the barrel offer before a level
};

enum class Layers : int32_t {
    MainLayer = 0,
};

} // namespace Modules::RP::UI
