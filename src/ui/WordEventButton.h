#pragma once
// The base of game buttons on screens: once, when the component wakes up, Do (as the derived button
// defines it) becomes a click handler of _button; Init stores the world and the screen's entity.
// Limitations: a click before Init reaches Do with no world; derived buttons must check GetWorld.
#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "ui/AUIEntity.h"

namespace UICoreECS {

class WordEventButton : public AUIEntity {
public:
    Engine::Ref<Engine::Button> _button;

    // Stores the world and the screen's entity.
    void Init(Ecs::World& world, int screenEntity) override;
    // What a click does.
    virtual void Do() = 0;

    Ecs::World* GetWorld() const { return _world; }
    // The screen's entity (test IsAlive before use).
    Ecs::PackedEntity GetScreen() const { return _screen; }

protected:
    void Awake() override;

    Ecs::World* _world = nullptr;
    Ecs::PackedEntity _screen;
};

} // namespace UICoreECS
