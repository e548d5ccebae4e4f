#pragma once
// One offered bonus on the bonus screen: shows the picture (icon, title, description) of its bonus
// type and the level the bonus will have once taken ("LVL {0}"); a click reports the choice to the
// screen, shows the chosen border and plays the click feedback.
// Limitations: a click before Init (no parent) only shows the border.
#include <vector>

#include "game/upgrades/PlayerUpgradeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Modules::RP::PlayerUpgrade::UI {

class ChooseBonusUI;

// The picture of one bonus type on a button.
struct UpgradeTypeToSceneObject {
    Data::PlayerUpgradeType Type{};
    Engine::Ref<Engine::SceneObject> SceneObject;
};

class BonusButtonUI : public Engine::Component {
public:
    // The text of the level label; {0} is the level after taking the bonus.
    static constexpr const char* LevelFormat = "LVL {0}";

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::SceneObject> _chosenBorder;
    Engine::Ref<Engine::Text> _level;
    std::vector<UpgradeTypeToSceneObject> _typeToSceneObject;

    // Offers `upgrade`, now at `level`, on behalf of `parent`.
    void Init(ChooseBonusUI& parent, Data::PlayerUpgradeType upgrade, int level);
    // The click handler.
    void OnClicked();
    Data::PlayerUpgradeType GetUpgradeType() const { return _currentUpgrade; }

protected:
    // Registers OnClicked with the button.
    void Awake() override;

private:
    Engine::Ref<ChooseBonusUI> _parent;
    Data::PlayerUpgradeType _currentUpgrade{};
};

} // namespace Modules::RP::PlayerUpgrade::UI
