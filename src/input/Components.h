#pragma once
// Tags of the user-input module. The three tap tags live on entities of their own, maintained by
// TapTrackerSystem: OnScreenTapDown in the frame the pointer goes down, OnScreenHold while it is down,
// OnScreenTapUp in the frame it is released. PointerDown, PointerUp and PointerClick are one-frame
// signals on the entity of a UI element's UPointerListener.
namespace Modules::UserInput {

struct OnScreenTapDown {};
struct OnScreenHold {};
struct OnScreenTapUp {};
struct PointerDown {};
struct PointerUp {};
struct PointerClick {};

} // namespace Modules::UserInput
