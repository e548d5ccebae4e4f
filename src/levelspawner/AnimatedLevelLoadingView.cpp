/*
 * Turns the spawner's calls into object activation, animator states and slider values. The _shown
 * flag links Show and Hide, so a repeated Show zeroes the slider again but doesn't restart the
 * animation.
 */
#include "levelspawner/AnimatedLevelLoadingView.h"

#include "platform/scene/SceneObject.h"

namespace Modules::LevelSpawner {

void AnimatedLevelLoadingView::Show() {
    // Enabling comes first, so the object is already active when the animator is told to play.
    Enable();
    if (!_shown) {
        PlayState(_showCode);
        _shown = true;
    }
}

void AnimatedLevelLoadingView::Hide() {
    PlayState(_hideCode);
    _shown = false;
}

void AnimatedLevelLoadingView::RecordProgress(float progress) {
    if (_hasProgressView && _progress) _progress->SetValue(progress);
}

void AnimatedLevelLoadingView::Enable() {
    GetSceneObject().SetActive(true);
    if (_hasProgressView && _progress) _progress->SetValue(0.0f);
}

void AnimatedLevelLoadingView::Disable() {
    GetSceneObject().SetActive(false);
}

void AnimatedLevelLoadingView::DeclareMethods(Engine::MethodTable& table) {
    LevelLoadingView::DeclareMethods(table);
    // Clip events find these methods by name, so renaming "Disable" would leave the view enabled
    // after its hide animation.
    table.Add("Enable", &AnimatedLevelLoadingView::Enable);
    table.Add("Disable", &AnimatedLevelLoadingView::Disable);
}

void AnimatedLevelLoadingView::PlayState(const std::string& state) {
    if (_animator) _animator->Play(state, 0, 0.0f);
}

} // namespace Modules::LevelSpawner
