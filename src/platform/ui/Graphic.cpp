/*
 * Works out a graphic's final opacity and visibility by walking up the hierarchy on each call.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Engine {

float Graphic::GetEffectiveAlpha() const {
    float alpha = Color.a;
    for (const SceneObject* object = &GetSceneObject(); object; object = object->GetParent()) {
        for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            // Groups multiply: alpha 0.8 under two groups of 0.5 gives 0.2.
            if (group->IsActiveAndEnabled()) alpha *= group->Alpha;
        }
    }
    // std::clamp would let NaN through, so NaN becomes fully transparent first.
    return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsShown();
}

} // namespace Engine
