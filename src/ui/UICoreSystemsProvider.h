#pragma once
// Systems provider of the screens (a scene component): the group "UICore" with the removal of
// ScreenUpdateTag followed by ScreenSwitchSystem, so a screen's ScreenUpdateTag lives until the
// group runs again; registers UIUpdate for removal at the end of the frame.
#include <memory>

#include "core/ecs/ISystemsProvider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "ui/ScreensCollection.h"

namespace UICoreECS {

class UICoreSystemsProvider : public Engine::Component, public Modules::Root::ECS::ISystemsProvider {
public:
    Engine::Ref<Engine::Transform> _uiRoot;      // screens are created under this transform
    std::shared_ptr<ScreensCollection> _screens; // the screen templates by layer and id

    // Builds the "UICore" group.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace UICoreECS
