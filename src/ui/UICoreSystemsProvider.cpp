/*
 * Assembles the screen systems, splitting tag removal between its own group and the end-frame one.
 */
#include "ui/UICoreSystemsProvider.h"

#include "ui/Components.h"
#include "ui/ScreenSwitchSystem.h"
#include "ui/UIUpdate.h"

namespace UICoreECS {

std::unique_ptr<Ecs::Systems> UICoreSystemsProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                                Ecs::Systems&) {
    auto group = std::make_unique<Ecs::Systems>(world, "UICore");
    group->DelHere<ScreenUpdateTag>();
    group->Add<ScreenSwitchSystem>(_screens, _uiRoot);
    // Removed there rather than in this group, so systems running later in the frame still see the
    // signal.
    endFrame.DelHere<UIUpdate>();
    return group;
}

} // namespace UICoreECS
