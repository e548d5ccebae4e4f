#pragma once
// Handles screen requests (ShowScreenTag), one after the other in filter order: within the request's
// layer the requested screen is shown (again, if it is visible already) and every other visible
// screen is hidden; a screen requested for the first time is instantiated under the UI root,
// initialised and kept for the rest of the run. Id -100 only hides. Each handled request raises
// UIUpdate on a new entity and its own entity is destroyed.
// Limitations: a request whose (id, layer) has no template (or whose template has no ECSUIScreen at
// its root) logs an error naming the pair and creates nothing; the hiding it did stands.
#include <memory>

#include "platform/ecs/Systems.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "ui/Components.h"
#include "ui/ScreensCollection.h"

namespace UICoreECS {

class ScreenSwitchSystem final : public Ecs::IRunSystem {
public:
    ScreenSwitchSystem(std::shared_ptr<const ScreensCollection> screens,
                       Engine::Ref<Engine::Transform> uiRoot)
        : _screens(std::move(screens)), _uiRoot(uiRoot) {}

    void Inject(Ecs::Injector& in) { in(_world)(_requests)(_uiScreens); }
    // Handles every pending request.
    void Run(Ecs::Systems& systems) override;

private:
    // Switches the layer for one request.
    void Handle(const ShowScreenTag& request);
    // Creates, initialises and shows the screen of a first request.
    void Create(int id, int layer);

    std::shared_ptr<const ScreensCollection> _screens;
    Engine::Ref<Engine::Transform> _uiRoot;
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<ShowScreenTag>> _requests;
    Ecs::FilterInject<Ecs::Inc<UIScreen>> _uiScreens;
    bool _screenFound = false;
    bool _screenShown = false; // a screen that was not showing came up (its sound plays)
};

} // namespace UICoreECS
