#pragma once
// Systems provider of the user-input module (a configuration asset): a group named after the asset
// holding TapTrackerSystem, and the end-of-frame removal of PointerDown, PointerClick and PointerUp.
// It belongs first in the frame's provider list, so every later group sees the tap entities.
#include <memory>

#include "core/ecs/ISystemsProvider.h"
#include "platform/content/Asset.h"

namespace Modules::UserInput {

class UserInputSystems : public Engine::Asset, public Modules::Root::ECS::ISystemsProvider {
public:
    // The group with its TapTrackerSystem; registers the pointer signals' removal on `endFrame`.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                             Ecs::Systems& mainSystems) override;
};

} // namespace Modules::UserInput
