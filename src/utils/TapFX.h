#pragma once
// Scene component on a pressable element: a pointer press casts a ray from the main camera through the
// pointer and puts a copy of `Effect` where it hits a collider (identity rotation).
// Limitations: needs the current physics world and a main camera; a press that hits nothing, or with
// no effect set, does nothing.
#include "platform/content/References.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Modules::Utils::SceneComponents {

class TapFX : public Engine::Component, public Engine::IPointerDownHandler {
public:
    Engine::TemplateRef Effect;

    void OnPointerDown(const Engine::PointerEventData& event) override;
};

} // namespace Modules::Utils::SceneComponents
