#pragma once
// The game's systems provider: the group "GWGame" with the game systems in their fixed order, the
// game configuration and one PlayerUpgrades shared by them, the pooled effect templates given to the
// particle pool, and the game's signals registered for removal at the end of the frame. Opened
// without the application container (the game scene on its own), it warns, vibrates once, loads the
// first scene of the build and returns an empty group.
#include <memory>
#include <string>

#include "core/ecs/ISystemsProvider.h"
#include "data/config/GameConfigAsset.h"
#include "input/JoystickConfig.h"
#include "game/shooting/PoolParticlesTemplates.h"
#include "platform/content/Asset.h"

namespace Modules::RP {

class RampartProvider : public Engine::Asset, public Modules::Root::ECS::ISystemsProvider {
public:
    // Where the missing-container warning points developers.
    static constexpr const char* HelpArticle = "README.md#scenes-and-start-up";

    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;

    std::shared_ptr<Data::GameConfigAsset> _config;
    std::shared_ptr<Modules::Joystick::JoystickConfig> _joystickConfig; // steering of the joystick systems
    std::shared_ptr<Shooting::PoolParticlesTemplates> _particlesTemplates; // the pooled effect templates
};

} // namespace Modules::RP
