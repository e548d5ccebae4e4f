/*
 * Shows a hand animation once and schedules its hiding. The memory is the _isPlayed flag on the
 * component, so nothing is saved and a newly loaded component can play again. Show is called by
 * the screen's listener or by name through the method table.
 */
#include "game/tutorial/TutorialHand.h"

#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::Tutorial::SceneComponents {

namespace {

// Hides `object` after `seconds` of unscaled time.
void HideLater(Engine::Ref<Engine::SceneObject> object, float seconds, const Engine::Component& owner) {
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) {
        Engine::Log::Warning("'" + owner.GetSceneObject().GetName() +
                             "': no tween manager, the tutorial hand stays shown");
        return;
    }
    tweens->DelayedCall(
        seconds,
        [object] {
            if (Engine::SceneObject* target = object.Get()) target->SetActive(false);
        },
        true);
}

} // namespace

void TutorialHand::Awake() {
    if (UICoreECS::ECSUIScreen* screen = _showWith.Get()) {
        // The listener stays with the screen, which may outlive this component, so it holds a
        // checked reference instead of a bare this.
        Engine::Ref<TutorialHand> self(this);
        screen->OnShow().AddListener([self] {
            if (TutorialHand* hand = self.Get()) hand->Show();
        });
    }
}

void TutorialHand::Show() {
    Engine::SceneObject* tutorial = _tutorial.Get();
    if (_isPlayed) {
        if (tutorial) tutorial->SetActive(false);
        return;
    }
    if (tutorial) {
        tutorial->SetActive(true);
        // With _baseTime 1.5, _speed 0.5 and two iterations the delay is 1.5 / 0.5 * 2 = 6
        // seconds.
        HideLater(_tutorial, ShowTime(), *this);
    }
    _isPlayed = true;
}

void TutorialHand::DeclareMethods(Engine::MethodTable& table) {
    // The base call keeps the methods that Component itself declares in the table.
    Component::DeclareMethods(table);
    table.Add("Show", &TutorialHand::Show);
}

} // namespace Modules::RP::Tutorial::SceneComponents
