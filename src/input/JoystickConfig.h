#pragma once
// The tuning of the floating on-screen joystick, a configuration asset: the radius in screen pixels
// that a full deflection spans, the dead zone, which axes are kept, per-axis snapping to -1 / 0 / 1,
// the drawn handle's travel and whether the centre trails the thumb.
// Limitations: authored values are used as they are; the content registration keeps Radius at one
// pixel or more and the other lengths non-negative.
#include "platform/content/Asset.h"

namespace Modules::Joystick {

// Which axes of the input the joystick keeps.
enum class AxisOptions : int { Both = 0, Horizontal = 1, Vertical = 2 };

class JoystickConfig : public Engine::Asset {
public:
    float HandleRange = 1.0f; // scale of the drawn handle's travel, in radii
    float DeadZone = 0.0f;    // input length at or below which the input is zero
    AxisOptions axisOptions = AxisOptions::Both;
    bool SnapX = false;         // snap the horizontal output to -1, 0 or 1
    bool SnapY = false;         // snap the vertical output to -1, 0 or 1
    float Radius = 128.0f;      // joystick radius in screen pixels
    bool isDynamic = false;     // the centre follows the thumb past MoveThreshold
    float MoveThreshold = 0.0f; // input length beyond which a dynamic centre follows
};

} // namespace Modules::Joystick
