/*
 * Keeps the world from Init so that a later tap can create the gameplay state in it; until then
 * taps are ignored without feedback.
 */
#include "ui/TTSButton.h"

#include "states/StateFactory.h"
#include "ui/ClickFeedback.h"

namespace Modules::RP::UI::SceneComponents {

void TTSButton::Init(Ecs::World& world, int) {
    _world = &world;
}

void TTSButton::OnPointerDown(const Engine::PointerEventData&) {
    if (!_world) return;
    Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(*_world);
    PlayClickFeedback();
}

} // namespace Modules::RP::UI::SceneComponents
