#include "core/app/SceneLoading.h"

#include <string>

#include "platform/services/Log.h"

namespace Modules::App {
namespace {
Engine::SceneLoader* current = nullptr;
}

void SetSceneLoader(Engine::SceneLoader* loader) { current = loader; }

Engine::SceneLoader* GetSceneLoader() { return current; }

bool LoadBuildScene(int buildIndex) {
    if (!current) {
        Engine::Log::Error("no scene loader: cannot load scene " + std::to_string(buildIndex));
        return false;
    }
    return current->LoadScene(buildIndex, Engine::LoadSceneMode::Single);
}

} // namespace Modules::App
