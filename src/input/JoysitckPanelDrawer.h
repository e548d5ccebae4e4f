#pragma once
// Draws the joystick on every JoystickPanel during gameplay: shows the body at the thumb when it goes
// down (or when a thumb is already down as gameplay begins), puts the knob at the input's offset
// (Input x Radius x HandleRange), lets a dynamic ring trail the centre, and hides the body on release.
// Outside gameplay, or without a panel, it does nothing.
// Without a config it logs an error once and uses the default values.
#include <memory>

#include "input/Components.h"
#include "input/JoystickConfig.h"
#include "input/JoystickData.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::Joystick::UI {

class JoysitckPanelDrawer final : public Ecs::IRunSystem {
public:
    explicit JoysitckPanelDrawer(std::shared_ptr<const JoystickConfig> config);

    void Inject(Ecs::Injector& in) { in(_panels)(_joysticks)(_gamePlay)(_tapUps)(_tapDowns)(_holds); }
    // Updates every panel from the joystick data.
    void Run(Ecs::Systems& systems) override;

private:
    std::shared_ptr<const JoystickConfig> _config;
    Ecs::FilterInject<Ecs::Inc<JoystickPanelView>> _panels;
    Ecs::FilterInject<Ecs::Inc<JoystickData>> _joysticks;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GamePlayState>> _gamePlay;
    Ecs::FilterInject<Ecs::Inc<UserInput::OnScreenTapUp>> _tapUps;
    Ecs::FilterInject<Ecs::Inc<UserInput::OnScreenTapDown>> _tapDowns;
    Ecs::FilterInject<Ecs::Inc<UserInput::OnScreenHold>> _holds;
};

} // namespace Modules::Joystick::UI
