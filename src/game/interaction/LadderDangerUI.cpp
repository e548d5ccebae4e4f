/*
 * Runs two independent indicators, each with its own transform and tween. ShowLeft and ShowRight
 * pass their pair to Show, which stops the old tween and stores the new one, so that the next
 * alarm or OnShow can stop it in turn.
 */
#include "game/interaction/LadderDangerUI.h"

#include "game/interaction/Components.h"
#include "platform/ecs/World.h"
#include "platform/tween/TweenManager.h"
#include "ui/ECSUIScreen.h"

namespace Modules::RP::InteractionObject::UI {

void LadderDangerUI::Init(Ecs::World& world, int screenEntity) {
    world.Get<Components::LadderDangerUIView>(screenEntity).View = Engine::Ref<LadderDangerUI>(this);
    if (auto* screen = GetComponentInParent<UICoreECS::ECSUIScreen>(true)) {
        // The listener may be called after this object is gone, so it holds a handle instead of
        // the raw pointer.
        Engine::Ref<LadderDangerUI> self(this);
        screen->OnShow().AddListener([self] {
            if (LadderDangerUI* ui = self.Get()) ui->OnShow();
        });
    }
}

void LadderDangerUI::OnShow() {
    // Stopped before the scales are set, since a running tween would overwrite the zero.
    _leftTween.Kill(false);
    _rightTween.Kill(false);
    if (Engine::Transform* left = _left.Get()) left->SetLocalScale(glm::vec3(0.0f));
    if (Engine::Transform* right = _right.Get()) right->SetLocalScale(glm::vec3(0.0f));
}

void LadderDangerUI::ShowLeft() {
    Show(_leftTween, _left);
}

void LadderDangerUI::ShowRight() {
    Show(_rightTween, _right);
}

void LadderDangerUI::Show(Engine::Tween& tween, const Engine::Ref<Engine::Transform>& indicator) {
    tween.Kill(false);
    if (Engine::Transform* target = indicator.Get()) tween = LadderShowTween(*target);
}

// A full run takes 0.5 + 0.7 + 2.0 = 3.2 seconds; without a manager the returned tween is empty.
Engine::Tween LadderDangerUI::LadderShowTween(Engine::Transform& indicator) {
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) return {};
    Engine::Sequence sequence = tweens->CreateSequence();
    sequence.Append(tweens->Scale(indicator, glm::vec3(1.0f), 0.5f).SetEase(Engine::Ease::OutBack));
    sequence.AppendInterval(0.7f);
    sequence.Append(tweens->Scale(indicator, glm::vec3(0.0f), 2.0f));
    return sequence;
}

} // namespace Modules::RP::InteractionObject::UI
