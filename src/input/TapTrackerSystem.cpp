/*
 * Turns the pointer's state for this frame into marker entities that other systems detect by
 * counting. Press and release markers are short-lived, while the hold marker stays for as long as
 * the pointer is down.
 */
#include "input/TapTrackerSystem.h"

#include <vector>

#include "input/PointerInput.h"
#include "platform/services/Log.h"

namespace Modules::UserInput {

void TapTrackerSystem::Run(Ecs::Systems&) {
    bool pressed = false;
    bool released = false;
    bool held = false;
    // Without an input all three flags stay false, so press and hold entities left from earlier
    // are still removed below.
    if (const Engine::Input* input = GetPointerInput()) {
        pressed = input->PointerPressedThisFrame();
        released = input->PointerReleasedThisFrame();
        held = input->IsPointerHeld();
    } else if (!_reportedNoInput) {
        _reportedNoInput = true;
        Engine::Log::Warning("TapTrackerSystem: no pointer input is bound; the pointer reads as up");
    }

    // The old release marker goes before the check, so releases in two successive frames each get
    // a fresh entity.
    _tapUps.GetPool<OnScreenTapUp>().DelAll();

    if (released && _tapUps.Count() == 0)
        _world->Add<OnScreenTapUp>(_world->NewEntity());
    else
        _tapUps.GetPool<OnScreenTapUp>().DelAll();

    if (pressed && _tapDowns.Count() == 0)
        _world->Add<OnScreenTapDown>(_world->NewEntity());
    else
        _tapDowns.GetPool<OnScreenTapDown>().DelAll();

    if (held) {
        if (_holds.Count() == 0) _world->Add<OnScreenHold>(_world->NewEntity());
    } else if (_holds.Count() > 0) {
        // The hold entities are destroyed whole, whatever else was put on them.
        std::vector<int> holds;
        // The entities are collected first because deleting one changes the filter being iterated.
        for (int entity : _holds) holds.push_back(entity);
        for (int entity : holds) _world->DelEntity(entity);
    }
}

} // namespace Modules::UserInput
