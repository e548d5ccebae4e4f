/*
 * Turns a button click into a ShowScreenTag request: Awake hooks up the click, Init supplies the
 * world, and Action writes the request onto a new entity.
 */
#include "ui/DefaultEntities/ShowScreenButton.h"

#include "platform/ecs/World.h"
#include "ui/Components.h"

namespace UICoreECS::DefaultEntities {

void ShowScreenButton::Awake() {
    if (Engine::Button* button = _button.Get()) {
        // The listener holds a Ref and not `this`, so a click after the component is destroyed
        // does nothing.
        Engine::Ref<ShowScreenButton> self(this);
        button->AddListener([self] {
            if (ShowScreenButton* target = self.Get()) target->Action();
        });
    }
}

void ShowScreenButton::Init(Ecs::World& world, int) {
    _world = &world;
}

void ShowScreenButton::Action() {
    if (!_world) return;
    auto& request = _world->Get<ShowScreenTag>(_world->NewEntity());
    request.ID = _targetID;
    request.Layer = _targetLayer;
}

} // namespace UICoreECS::DefaultEntities
