#pragma once
// Keeps the tap entities in step with the primary pointer (see Components.h): every run, in order,
// removes last frame's OnScreenTapUp, makes OnScreenTapUp on a release, makes OnScreenTapDown on a
// press (or removes last frame's one), and keeps one OnScreenHold entity while the pointer is down.
// A press in the frame right after a press frame is therefore not reported. It runs in the first
// group of the frame, so every later system sees the current state.
// Without a bound pointer input (PointerInput.h) the pointer reads as up; that is logged once.
#include "input/Components.h"
#include "platform/ecs/Systems.h"

namespace Modules::UserInput {

class TapTrackerSystem final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_tapUps)(_tapDowns)(_holds); }
    // Updates the tap entities from this frame's pointer state.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<OnScreenTapUp>> _tapUps;
    Ecs::FilterInject<Ecs::Inc<OnScreenTapDown>> _tapDowns;
    Ecs::FilterInject<Ecs::Inc<OnScreenHold>> _holds;
    bool _reportedNoInput = false;
};

} // namespace Modules::UserInput
