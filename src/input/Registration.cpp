/*
 * Describes the module's assets and components to the content registry, tying text names to C++
 * types and members. For the joystick tuning it also sets the default and the allowed range of
 * each number, which the joystick code relies on.
 */
#include "input/Registration.h"

#include <limits>

#include "input/JoystickConfig.h"
#include "input/JoystickPanel.h"
#include "input/UPointerListener.h"
#include "input/UserInputSystems.h"

namespace Modules::UserInput {

void RegisterUserInputTypes(Engine::ComponentRegistry& registry) {
    // `_entity` comes from the spawn, so nothing is authored.
    registry.Component<UPointerListener>("UPointerListener");
    registry.Asset<UserInputSystems>("UserInputSystems");

    using Modules::Joystick::AxisOptions;
    using Modules::Joystick::JoystickConfig;
    using Modules::Joystick::JoystickPanel;
    // The largest finite float stands in for "no upper limit" on the lengths below.
    constexpr float FloatMax = std::numeric_limits<float>::max();
    // The numbers after each float member are its default, minimum and maximum. The defaults
    // repeat the initialisers in JoystickConfig, such as 128 for Radius, so change both together;
    // otherwise a config built in code would differ from an authored one.
    registry.Asset<JoystickConfig>("JoystickConfig")
        .Float("HandleRange", &JoystickConfig::HandleRange, 1.0f, 0.0f, FloatMax)
        .Float("DeadZone", &JoystickConfig::DeadZone, 0.0f, 0.0f, FloatMax)
        .Enum("axisOptions", &JoystickConfig::axisOptions,
              {{"Both", AxisOptions::Both},
               {"Horizontal", AxisOptions::Horizontal},
               {"Vertical", AxisOptions::Vertical}},
              AxisOptions::Both)
        .Bool("SnapX", &JoystickConfig::SnapX)
        .Bool("SnapY", &JoystickConfig::SnapY)
        // A radius below one pixel would turn the slightest touch into a full deflection (or divide by 0).
        .Float("Radius", &JoystickConfig::Radius, 128.0f, 1.0f, FloatMax)
        .Bool("isDynamic", &JoystickConfig::isDynamic)
        .Float("MoveThreshold", &JoystickConfig::MoveThreshold, 0.0f, 0.0f, FloatMax);
    // These are references to other scene parts. The panel checks each for null before use, so one
    // left unset only drops that part of the drawing.
    registry.Component<JoystickPanel>("JoystickPanel")
        .ObjectRef("JoystickBody", &JoystickPanel::JoystickBody)
        .ComponentRef<Engine::RectTransform>("Frame", &JoystickPanel::Frame)
        .ComponentRef<Engine::RectTransform>("Handle", &JoystickPanel::Handle);
}

} // namespace Modules::UserInput
