#pragma once
// Registers the UI types with the content registry: Canvas, GraphicRaycaster, CanvasGroup,
// RectTransform, Image, Text, Button, Slider and ClickCounter, each with every authored field.
// Limitations: a widget's local scale is its object's "scale" (the Transform), not a RectTransform
// field; a Slider's value is clamped to its range when it wakes up.
#include "platform/content/ComponentRegistry.h"

namespace Engine {

// Adds every component type of the UI module to `registry`.
void RegisterUiTypes(ComponentRegistry& registry);

} // namespace Engine
