#pragma once
// The asset loader the game's level spawner loads level templates with. The app sets it once when
// the content is open; without one, level loads are refused with a logged error.
#include "platform/content/AssetLoader.h"

namespace Modules::App {

// Makes `loader` the one GetAssetLoader returns (nullptr: none).
void SetAssetLoader(Engine::AssetLoader* loader);
// The current loader, or nullptr.
Engine::AssetLoader* GetAssetLoader();

} // namespace Modules::App
