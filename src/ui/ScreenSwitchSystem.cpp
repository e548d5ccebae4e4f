/*
 * Turns pending requests into changes of the UIScreen records and of the screens they refer to.
 * Run passes a copy of each request to Handle, then raises the refresh signal and deletes the
 * request. Handle walks the records and falls back to Create when none matches. The two flags
 * carry the outcome between these steps and are reset for each request.
 */
#include "ui/ScreenSwitchSystem.h"

#include <string>

#include "feedback/SoundController.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "ui/UIUpdate.h"

namespace UICoreECS {

void ScreenSwitchSystem::Run(Ecs::Systems&) {
    for (const int entity : _requests) {
        const ShowScreenTag request = _requests.Get<ShowScreenTag>(entity);
        Handle(request);
        _world->Add<UIUpdate>(_world->NewEntity());
        _world->DelEntity(entity);
    }
}

// With screen 0 visible on layer 0, a request for id 1 deactivates and hides record 0, finds no
// record 1 and calls Create. A later request for id 0 reuses record 0 and hides screen 1.
void ScreenSwitchSystem::Handle(const ShowScreenTag& request) {
    _screenFound = false;
    _screenShown = false;
    for (const int entity : _uiScreens) {
        UIScreen& screen = _uiScreens.Get<UIScreen>(entity);
        if (screen.Layer != request.Layer) continue;
        if (screen.ID == request.ID) {
            // Tested before Active is set, so asking for a visible screen runs Show again without
            // the sound.
            if (!screen.Active) _screenShown = true;
            screen.Active = true;
            if (ECSUIScreen* s = screen.Screen.Get()) s->Show();
            _world->Get<ScreenUpdateTag>(entity);
            _screenFound = true;
        } else if (screen.Active) {
            screen.Active = false;
            if (ECSUIScreen* s = screen.Screen.Get()) s->Hide();
        }
    }
    // A request that only hides also finds no screen, and must not end up in Create.
    if (!_screenFound && request.ID != HideAllScreensID) Create(request.ID, request.Layer);
    if (_screenShown)
        if (Modules::RP::SoundController* sound = Modules::RP::SoundController::Instance()) sound->OnScreenSwitch();
}

void ScreenSwitchSystem::Create(int id, int layer) {
    const std::string what = "screen id " + std::to_string(id) + " on layer " + std::to_string(layer);
    const Engine::TemplateRef* screenTemplate = _screens ? _screens->GetScreen(id, layer) : nullptr;
    if (!screenTemplate || screenTemplate->IsNull()) {
        Engine::Log::Error("ScreenSwitchSystem: the screens collection has no template for " + what +
                           "; the screen is not created");
        return;
    }
    Engine::SceneObject* root = _uiRoot ? _uiRoot->GetSceneObject() : nullptr;
    if (!root) {
        Engine::Log::Error("ScreenSwitchSystem: the UI root is missing; " + what + " is not created");
        return;
    }
    Engine::SceneObject* instance = Engine::Instantiate(root->GetManager(), *screenTemplate->Get(), root);
    if (!instance) return; // Instantiate reported why
    ECSUIScreen* screen = instance->GetComponent<ECSUIScreen>();
    if (!screen) {
        Engine::Log::Error("ScreenSwitchSystem: the template '" + screenTemplate->GetAddress() + "' of " +
                           what + " has no ECSUIScreen at its root; the screen is not created");
        // The instance already hangs under the UI root, so it is removed again.
        Engine::Destroy(*instance);
        return;
    }
    const int entity = _world->NewEntity();
    // The UIScreen comes first so that the entity exists while the extensions initialise.
    UIScreen& record = _world->Add<UIScreen>(entity);
    record.Layer = layer;
    record.ID = id;
    record.Active = true;
    record.Screen = screen;
    // Init binds the switcher chains and stores the world, so it must precede Show.
    screen->Init(*_world, entity, id, layer);
    screen->Show();
    _world->Get<ScreenUpdateTag>(entity);
    _screenShown = true;
}

} // namespace UICoreECS
