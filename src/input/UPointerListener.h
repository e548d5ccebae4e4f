#pragma once
// View component on a UI element: when the element receives a pointer press it raises PointerDown on
// its entity (removed at the end of the frame by UserInputSystems' registration).
// Presses before spawn, or after the entity died, are ignored.
// Limitations: the world given at spawn must outlive the element.
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/World.h"
#include "platform/ui/PointerHandlers.h"
#include "view/ViewComponent.h"

namespace Modules::UserInput {

class UPointerListener : public Modules::ViewHub::ViewComponent, public Engine::IPointerDownHandler {
public:
    // Remembers the entity (and its world).
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // Raises PointerDown on the entity.
    void OnPointerDown(const Engine::PointerEventData& event) override;

    const Ecs::PackedEntity& GetEntity() const { return _entity; }

private:
    Ecs::PackedEntity _entity;
    Ecs::World* _world = nullptr;
};

} // namespace Modules::UserInput
