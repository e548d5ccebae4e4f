/*
 * Keeps a process-wide scene loader, not owned here, and routes requests for scenes by build index
 * through it.
 */
#include "core/app/SceneLoading.h"

#include <string>

#include "platform/services/Log.h"

namespace Modules::App {
namespace {
Engine::SceneLoader* currentSceneLoader = nullptr;
}

void SetSceneLoader(Engine::SceneLoader* loader) { currentSceneLoader = loader; }

Engine::SceneLoader* GetSceneLoader() { return currentSceneLoader; }

bool LoadBuildScene(int buildIndex) {
    if (!currentSceneLoader) {
        Engine::Log::Error("no scene loader: cannot load scene " + std::to_string(buildIndex));
        return false;
    }
    // Single mode replaces the loaded scenes; the loader's own result is passed back unchanged.
    return currentSceneLoader->LoadScene(buildIndex, Engine::LoadSceneMode::Single);
}

} // namespace Modules::App
