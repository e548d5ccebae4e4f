/*
 * Redraws the joystick panels from the current joystick data, keeping no drawing state of its own
 * between runs. Tap and hold entities decide when the body is switched, while the data entity
 * supplies the knob's offset and the ring's centre, so both must be up to date before Run.
 */
#include "input/JoysitckPanelDrawer.h"

#include "input/JoystickPanel.h"
#include "platform/services/Log.h"

namespace Modules::Joystick::UI {

JoysitckPanelDrawer::JoysitckPanelDrawer(std::shared_ptr<const JoystickConfig> config)
    : _config(std::move(config)) {
    if (!_config) {
        Engine::Log::Error("JoysitckPanelDrawer: no JoystickConfig is set; the default values are used");
        _config = std::make_shared<const JoystickConfig>();
    }
}

void JoysitckPanelDrawer::Run(Ecs::Systems&) {
    if (_panels.Count() == 0 || _gamePlay.Count() == 0) return;
    for (int panelEntity : _panels) {
        JoystickPanel* panel = _panels.Get<JoystickPanelView>(panelEntity).View.Get();
        if (!panel) continue;
        for (int joystick : _joysticks) {
            const JoystickData& data = _joysticks.Get<JoystickData>(joystick);
            if (_tapDowns.Count() != 0) panel->SwitchJoystickBody(true);
            if (_holds.Count() != 0 && !panel->IsBodyShown()) panel->SwitchJoystickBody(true);
            // With Input (0.5, 0), Radius 128 and HandleRange 1 the knob's anchored position
            // becomes (64, 0).
            panel->MoveHandle(data.Input * _config->Radius * _config->HandleRange);
            // This comes after the body is shown, because showing it places the ring under the
            // pointer and a dynamic ring must end at the data's centre.
            if (_config->isDynamic) panel->MoveFrame(data.BodyPosition);
            if (_tapUps.Count() != 0) panel->SwitchJoystickBody(false);
        }
    }
}

} // namespace Modules::Joystick::UI
