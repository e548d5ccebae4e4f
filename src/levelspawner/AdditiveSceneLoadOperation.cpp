/*
 * Gives a scene load and a scene unload one interface to poll, so a level change can wait on
 * either in the same way.
 */
#include "levelspawner/AdditiveSceneLoadOperation.h"

namespace Modules::LevelSpawner::AdditiveSceneMode {

SceneOperation SceneOperation::Load(std::shared_ptr<const Engine::SceneLoadOperation> load) {
    SceneOperation op;
    op._load = std::move(load);
    return op;
}

SceneOperation SceneOperation::Unload(Engine::Scene* scene) {
    SceneOperation op;
    op._unloading = scene;
    op._isUnload = true;
    return op;
}

bool SceneOperation::IsDone() const {
    // The reference is followed anew on each poll, so a null scene, or one destroyed meanwhile,
    // counts as done.
    if (_isUnload) {
        const Engine::Scene* scene = _unloading.Get();
        return scene == nullptr || !scene->IsLoaded();
    }
    return _load && _load->IsDone();
}

float SceneOperation::GetProgress() const {
    if (_isUnload) return IsDone() ? 1.0f : 0.0f;
    return _load ? _load->GetProgress() : 0.0f;
}

bool SceneOperation::HasFailed() const {
    return _load && _load->GetStatus() == Engine::AsyncStatus::Failed;
}

} // namespace Modules::LevelSpawner::AdditiveSceneMode
