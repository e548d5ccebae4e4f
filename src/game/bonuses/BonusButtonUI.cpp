/*
 * Presents one offered bonus and passes a click on to the parent screen. Awake hooks up the click,
 * while Init can run again for each new offer and replaces the picture, label, parent and
 * remembered type. OnClicked works with the values of the latest Init.
 */
#include "game/bonuses/BonusButtonUI.h"

#include <string>

#include "game/bonuses/ChooseBonusUI.h"
#include "ui/ClickFeedback.h"

namespace Modules::RP::PlayerUpgrade::UI {

void BonusButtonUI::Awake() {
    // The listener holds a Ref and resolves it at click time, so a click after this component is
    // gone does nothing.
    Engine::Ref<BonusButtonUI> self = *this;
    if (Engine::Button* button = _button.Get())
        button->AddListener([self] {
            if (BonusButtonUI* me = self.Get()) me->OnClicked();
        });
}

void BonusButtonUI::Init(ChooseBonusUI& parent, Data::PlayerUpgradeType upgrade, int level) {
    for (const UpgradeTypeToSceneObject& entry : _typeToSceneObject)
        if (Engine::SceneObject* object = entry.SceneObject.Get()) object->SetActive(entry.Type == upgrade);
    _parent = parent;
    _currentUpgrade = upgrade;
    if (Engine::Text* label = _level.Get()) {
        std::string text = LevelFormat;
        // A bonus not yet taken has level 0 and shows "LVL 1". LevelFormat must keep its {0}:
        // without it find returns npos and replace throws.
        text.replace(text.find("{0}"), 3, std::to_string(level + 1));
        label->Content = text;
    }
    if (Engine::SceneObject* border = _chosenBorder.Get()) border->SetActive(false);
}

void BonusButtonUI::OnClicked() {
    if (ChooseBonusUI* parent = _parent.Get()) parent->Clicked(_currentUpgrade);
    if (Engine::SceneObject* border = _chosenBorder.Get()) border->SetActive(true);
    RP::UI::SceneComponents::PlayClickFeedback();
}

} // namespace Modules::RP::PlayerUpgrade::UI
