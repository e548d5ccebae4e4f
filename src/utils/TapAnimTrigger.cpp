/*
 * Awake settles which animator is used, and each press then sets the trigger on it.
 */
#include "utils/TapAnimTrigger.h"

#include "platform/services/Log.h"

namespace Modules::Utils::SceneComponents {

void TapAnimTrigger::Awake() {
    if (_animator.Get()) return;
    _animator = GetComponentInChildren<Engine::Animator>(true);
    // Logged whether or not the search found an animator, since the link was missing either way.
    Engine::Log::Warning("Animator not set (TapAnimTrigger on '" + GetSceneObject().GetName() + "')");
}

void TapAnimTrigger::OnPointerDown(const Engine::PointerEventData&) {
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(_triggerKey);
}

} // namespace Modules::Utils::SceneComponents
