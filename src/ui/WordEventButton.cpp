/*
 * Links a button's click to the derived class's Do.
 */
#include "ui/WordEventButton.h"

#include "platform/ecs/World.h"

namespace UICoreECS {

void WordEventButton::Awake() {
    if (Engine::Button* button = _button.Get()) {
        // The handler tests this reference on each click, so a button that outlives the component
        // calls nothing.
        Engine::Ref<WordEventButton> self(this);
        button->AddListener([self] {
            if (WordEventButton* target = self.Get()) target->Do();
        });
    }
}

void WordEventButton::Init(Ecs::World& world, int screenEntity) {
    _world = &world;
    _screen = world.IsAlive(screenEntity) ? world.PackEntity(screenEntity) : Ecs::PackedEntity{};
}

} // namespace UICoreECS
