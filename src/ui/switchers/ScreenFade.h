#pragma once
// A fade of a screen's canvas group, driven by the animation states an AnimatorScreenSwitch plays: the
// states' clip events call FadeIn / FadeOut (content/anim/screen_fade). The alpha is tweened over
// `_time` seconds, from where it stands; a new fade replaces the running one.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"

namespace UICoreECS {

class ScreenFade : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> _group;
    float _time = 0.25f;

    // From transparent to opaque.
    void FadeIn();
    // From opaque to transparent.
    void FadeOut();

protected:
    void DeclareMethods(Engine::MethodTable& table) override;

private:
    void FadeTo(float from, float to);
    Engine::Tween _tween;
};

} // namespace UICoreECS
