#include "core/app/AssetLoading.h"

namespace Modules::App {
namespace {
Engine::AssetLoader* current = nullptr;
}

void SetAssetLoader(Engine::AssetLoader* loader) {
    current = loader;
}

Engine::AssetLoader* GetAssetLoader() {
    return current;
}

} // namespace Modules::App
