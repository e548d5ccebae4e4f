#pragma once
// Scene component on a pressable element: a pointer press sets the animator trigger `_triggerKey`.
// Without an authored animator it takes the first one on its object or below (and warns, since the
// link should be authored); with none at all a press does nothing.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandlers.h"

namespace Modules::Utils::SceneComponents {

class TapAnimTrigger : public Engine::Component, public Engine::IPointerDownHandler {
public:
    std::string _triggerKey;
    Engine::Ref<Engine::Animator> _animator;

    void OnPointerDown(const Engine::PointerEventData& event) override;

protected:
    void Awake() override;
};

} // namespace Modules::Utils::SceneComponents
