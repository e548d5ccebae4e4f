/*
 * Makes a widget match its parent's rect, leaving its pivot unchanged.
 */
#include "platform/ui/RectTransform.h"

namespace Engine {

void RectTransform::StretchToParent() {
    AnchorMin = {0.0f, 0.0f};
    AnchorMax = {1.0f, 1.0f};
    AnchoredPosition = {0.0f, 0.0f};
    SizeDelta = {0.0f, 0.0f};
}

} // namespace Engine
