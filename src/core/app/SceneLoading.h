#pragma once
// The scene loader the game's start-up code uses to open scenes of the build by index. The app sets
// it once; without one, a load request is logged and ignored (a game scene opened on its own).
#include "platform/content/SceneLoader.h"

namespace Modules::App {

// Makes `loader` the one used by LoadBuildScene (nullptr: none).
void SetSceneLoader(Engine::SceneLoader* loader);
// The current loader, or nullptr.
Engine::SceneLoader* GetSceneLoader();
// Queues the scene with that build index, replacing the loaded scenes; false when it cannot.
bool LoadBuildScene(int buildIndex);

} // namespace Modules::App
