#pragma once
// A screen extension that requests screen _targetID on _targetLayer when its UI button is clicked.
// The click handler is registered once, when the component wakes up (before the screen initialises
// it); a click before Init finds no world and requests nothing.
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "ui/AUIEntity.h"

namespace UICoreECS::DefaultEntities {

class ShowScreenButton : public AUIEntity {
public:
    Engine::Ref<Engine::Button> _button;
    int _targetID = 0;
    int _targetLayer = 0;

    // Stores the world.
    void Init(Ecs::World& world, int screenEntity) override;
    // Raises the request when initialised.
    void Action();

protected:
    void Awake() override;

private:
    Ecs::World* _world = nullptr;
};

} // namespace UICoreECS::DefaultEntities
