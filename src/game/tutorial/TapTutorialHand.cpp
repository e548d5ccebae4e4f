/*
 * Shows a tap hint a single time and remembers that in the key-value store, so the memory outlasts
 * the scene and the run. Show is reached through the listener added in Awake or by name through
 * the method table.
 */
#include "game/tutorial/TapTutorialHand.h"

#include "data/progress/ProgressionInfo.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::Tutorial::SceneComponents {

void TapTutorialHand::Awake() {
    if (UICoreECS::ECSUIScreen* screen = _showWith.Get()) {
        Engine::Ref<TapTutorialHand> self(this);
        screen->OnShow().AddListener([self] {
            if (TapTutorialHand* hand = self.Get()) hand->Show();
        });
    }
}

void TapTutorialHand::Show() {
    // With _showAfterLevel 2, saved level 1 stops here (2 >= 2) and saved level 2 goes on (2 >= 3
    // is false). Returning before the key is written means that a call made too early does not use
    // up the showing.
    if (_showAfterLevel >= PlayerLevel::ProgressionInfo::CurrentLevel + 1) return;
    Engine::SceneObject* hand = _hand.Get();
    Engine::KeyValueStore& store = Engine::Prefs();
    if (store.HasKey(_saveKey)) {
        if (hand) hand->SetActive(false);
        return;
    }
    // Saved before the hand appears, so quitting while it is visible still counts as shown.
    store.SetInt(_saveKey, 1);
    store.Save();
    if (!hand) return;
    hand->SetActive(true);
    if (!_hideAfter3sec) return;
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) {
        Engine::Log::Warning("TapTutorialHand on '" + GetSceneObject().GetName() +
                             "': no tween manager, the hand stays shown");
        return;
    }
    // The callback holds a reference to the hand object rather than to this component, so it still
    // works if the component is gone by then.
    tweens->DelayedCall(
        HideDelay,
        [object = _hand] {
            if (Engine::SceneObject* target = object.Get()) target->SetActive(false);
        },
        true);
}

void TapTutorialHand::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("Show", &TapTutorialHand::Show);
}

} // namespace Modules::RP::Tutorial::SceneComponents
