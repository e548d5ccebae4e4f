/*
 * Drives the vibration toggle through a settings object that Awake takes from the container or
 * creates itself. A press writes the new value through that object, refreshes both views and then
 * starts the scale pop. The look is read from the shared static value, so UpdateView is right
 * whichever VibroSettings instance changed it last.
 */
#include "feedback/VibroSwitchButton.h"

#include <exception>
#include <string>

#include "core/container/MonoContainer.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"

namespace Modules::VibroService {

namespace {
constexpr float PopScale = 1.1f;
constexpr float PopDuration = 0.2f;
} // namespace

void VibroSwitchButton::Awake() {
    const std::string where = "VibroSwitchButton on '" + GetSceneObject().GetName() + "'";
    auto* app = Modules::Root::ContainerComponentModel::AppContainer::Instance();
    if (!app) {
        Engine::Log::Error(where + ": there is no application container; using the stored vibration setting");
    } else {
        // A lookup that throws is logged and leaves _playerSettings unassigned, which leads to the
        // fallback below.
        try {
            _playerSettings = app->Component<VibroSettings>();
        } catch (const std::exception& e) {
            Engine::Log::Error(where + ": " + e.what() + "; using the stored vibration setting");
        }
    }
    // Also covers a lookup that returns null without throwing. Creating the object reloads the
    // stored value into the shared one, so UpdateView must come after it.
    if (!_playerSettings) _playerSettings = std::make_shared<VibroSettings>();
    UpdateView();
}

void VibroSwitchButton::DeclareMethods(Engine::MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("OnPointerDown", &VibroSwitchButton::OnPointerDown);
}

void VibroSwitchButton::UpdateView() {
    const bool on = VibroSettings::VibroEnabled();
    if (Engine::SceneObject* view = _activeView.Get()) view->SetActive(on);
    if (Engine::SceneObject* view = _inActiveView.Get()) view->SetActive(!on);
}

void VibroSwitchButton::OnPointerDown() {
    // Pressed before Awake (the object was never active): there is no setting to flip yet.
    if (!_playerSettings) _playerSettings = std::make_shared<VibroSettings>();
    // The new value is the opposite of the shared value, not of this instance's copy, so a press
    // flips what the look shows even when the two differ.
    _playerSettings->SetVibro(!VibroSettings::VibroEnabled());
    _playerSettings->Save();
    UpdateView();

    Engine::Transform& transform = GetTransform();
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) {
        // Nothing would bring the scale back from 1.1 without tweens, so it goes straight to its
        // resting size.
        transform.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // A pop left from an earlier press must end before the scale restarts at 1.1, or it would pull
    // against the new one.
    tweens->Kill(transform, false);
    transform.SetLocalScale(glm::vec3(PopScale));
    tweens->Scale(transform, 1.0f, PopDuration);
}

} // namespace Modules::VibroService
