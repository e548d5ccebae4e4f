#pragma once
// A JSON snapshot of a running game for scripted runs and tests: frame and time, the game states,
// the saved level, the wallets, the screens, every stored key, entity counts per component type,
// the archer, the analytics events and the warnings and errors logged (when the log was captured).
// The format is documented in the README ("State dumps").
// Limitations: reads the first ECS start-up object found in the loaded scenes.
#include <string>

#include <nlohmann/json.hpp>

namespace Ecs {
class World;
}

namespace App {

class Runtime;

// The game's world: the one of the first running ECS start-up object, or nullptr.
Ecs::World* FindGameWorld(Runtime& runtime);

// The snapshot of `runtime` as it stands between two frames.
nlohmann::json DumpState(Runtime& runtime);

// Single answers of the snapshot, without building it (cheap enough to ask every frame):
// whether the screen object with this name is shown, and whether a game state of this name (as the
// dump names them: "GamePlayState", ...) exists.
bool IsScreenShown(Runtime& runtime, const std::string& name);
bool IsInState(Runtime& runtime, const std::string& state);

} // namespace App
