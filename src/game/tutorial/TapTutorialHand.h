#pragma once
// Scene component of the hand that shows where to tap. Show displays it once per installation (the
// store key `_saveKey` records it), and only from the level after `_showAfterLevel` on (levels count
// from 1 here, from 0 in the saved progress); with `_hideAfter3sec` it hides again 3 s later
// (unscaled time). Once shown, a later Show hides it.
// `_showWith` (optional) names a screen whose showing calls Show.
// Limitations: the store is the process-wide one (Engine::Prefs); the timed hide needs the current
// TweenManager (without one the hand stays shown, logged).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/ECSUIScreen.h"

namespace Modules::RP::Tutorial::SceneComponents {

class TapTutorialHand : public Engine::Component {
public:
    static constexpr float HideDelay = 3.0f;

    Engine::Ref<Engine::SceneObject> _hand;
    std::string _saveKey;
    int _showAfterLevel = 0;
    bool _hideAfter3sec = false;
    Engine::Ref<UICoreECS::ECSUIScreen> _showWith;

    void Show();

protected:
    void Awake() override;
    void DeclareMethods(Engine::MethodTable& table) override;
};

} // namespace Modules::RP::Tutorial::SceneComponents
