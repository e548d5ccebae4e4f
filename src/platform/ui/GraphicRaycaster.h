#pragma once
// The switch that lets a canvas take pointer input: graphics of a canvas are hit by the pointer only
// while an enabled GraphicRaycaster sits on that canvas's object (turning it off blocks input to a
// screen while it animates, and keeps it drawn).
// Limitations: holds no settings; world-space canvases take no pointer input at all.
#include "platform/scene/Component.h"

namespace Engine {

class GraphicRaycaster : public Component {};

} // namespace Engine
