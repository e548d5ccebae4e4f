/*
 * Both fades go through FadeTo, which kills the running tween before it touches the alpha, so an
 * older fade cannot go on writing to the same group.
 */
#include "ui/switchers/ScreenFade.h"

#include "platform/scene/MethodTable.h"
#include "platform/tween/TweenManager.h"

namespace UICoreECS {

void ScreenFade::FadeIn() { FadeTo(0.0f, 1.0f); }
void ScreenFade::FadeOut() { FadeTo(1.0f, 0.0f); }

void ScreenFade::FadeTo(float from, float to) {
    Engine::CanvasGroup* group = _group.Get();
    if (!group) return;
    _tween.Kill(false);
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    // Negated so that a NaN time also takes the instant path, as zero and negative times do.
    if (!tweens || !(_time > 0.0f)) {
        group->Alpha = to;
        return;
    }
    group->Alpha = from;
    _tween = tweens->Fade(*group, to, _time).SetEase(Engine::Ease::Linear);
}

void ScreenFade::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("FadeIn", &ScreenFade::FadeIn);
    table.Add("FadeOut", &ScreenFade::FadeOut);
}

} // namespace UICoreECS
