#pragma once
// Content registration of the level scene's types: the level, ladder, barrel and camera-follow templates and
// the wall variant, the decorations that follow the world number or another object, and world-space
// bars.
// They copy the fields of ViewElement, so the view types must be registered first.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::Level {

// Registers Wall, LevelTemplate, LadderTemplate, BarrelTemplate, CameraFollowTemplate, ChangeLevelVisual and
// FollowObjectXAxis and WorldSpaceCanvasHelper with their authored fields.
void RegisterLevelSceneTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::Level
