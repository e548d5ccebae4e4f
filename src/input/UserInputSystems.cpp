/*
 * Builds the tap-tracking group and puts the pointer signals' removal on the separate end-of-frame
 * systems, so systems running in between can still read them.
 */
#include "input/UserInputSystems.h"

#include "input/Components.h"
#include "input/TapTrackerSystem.h"
#include "view/AssetName.h"

namespace Modules::UserInput {

std::unique_ptr<Ecs::Systems> UserInputSystems::GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                           Ecs::Systems&) {
    auto group = std::make_unique<Ecs::Systems>(world, Modules::ViewHub::AssetName(*this));
    group->Add<TapTrackerSystem>();
    endFrame.DelHere<PointerDown>().DelHere<PointerClick>().DelHere<PointerUp>();
    return group;
}

} // namespace Modules::UserInput
