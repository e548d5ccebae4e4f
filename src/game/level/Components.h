#pragma once
// The level's own components: the camera-follow marker. The level entity's record lives in
// Level.h with the wall variants it refers to.
namespace Modules::RP::Level::Components {

// On the camera-follow entity: an invisible object that tracks the archer along the wall.
struct CameraFollowTag {};

} // namespace Modules::RP::Level::Components
