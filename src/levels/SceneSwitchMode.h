#pragma once
// Which scene becomes the active scene once a level scene has been loaded additively.
#include <cstdint>

namespace Modules::LevelSpawner {

enum class SceneSwitchMode : int32_t {
    KeepMainSceneAsActive = 0,
    SetLevelSceneAsActive = 1,
};

} // namespace Modules::LevelSpawner
