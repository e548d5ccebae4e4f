/*
 * Keeps one process-wide loader pointer, null until set; the loader is not owned here.
 */
#include "core/app/AssetLoading.h"

namespace Modules::App {
namespace {
Engine::AssetLoader* currentAssetLoader = nullptr;
}

void SetAssetLoader(Engine::AssetLoader* loader) {
    currentAssetLoader = loader;
}

Engine::AssetLoader* GetAssetLoader() {
    return currentAssetLoader;
}

} // namespace Modules::App
