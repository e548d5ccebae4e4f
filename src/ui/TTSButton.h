#pragma once
// The tap area of the start screen: the pointer going down on it enters the gameplay state, plays the
// click sound and a light haptic pulse. A second tap creates a second gameplay state; the state
// cleanup removes the older one.
// Limitations: before the screen initialised it (no world) a tap does nothing.
#include "platform/ui/PointerHandlers.h"
#include "ui/AUIEntity.h"

namespace Modules::RP::UI::SceneComponents {

class TTSButton : public UICoreECS::AUIEntity, public Engine::IPointerDownHandler {
public:
    // Stores the world.
    void Init(Ecs::World& world, int screenEntity) override;
    // Enters the gameplay state.
    void OnPointerDown(const Engine::PointerEventData& event) override;

private:
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::UI::SceneComponents
