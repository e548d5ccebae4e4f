#pragma once
// View component on a ladder that a tutorial places already planted against the wall, listed in the
// ladder's LadderTemplate after its other view components. At spawn it puts each of its climbers
// (tutorial enemies spawned before the ladder) on the ladder: a Climbing record up this ladder, the
// climb pose, and a place at `_climbHeight` of the way from the ladder's foot to its top. A climber is
// held there: it leaves its navigation agent (switched off, and no NavMeshAgentRef, so the climb
// system does not drive it up), so it neither climbs on nor walks. Knocking the ladder over carries
// it down like any climber, which ends the tutorial.
// Limitations: a climber that is not a spawned enemy, or a ladder without its Ladder record, is
// logged and left out.
#include <vector>

#include "platform/scene/Ref.h"
#include "view/ViewComponent.h"
#include "view/ViewElement.h"

namespace Modules::RP::Tutorial::ViewComponents {

class TutorialLadder : public ViewHub::ViewComponent {
public:
    // The tutorial enemies standing on this ladder (their entity templates, spawned before it).
    std::vector<Engine::Ref<ViewHub::ViewElement>> _climbers;
    // Where they stand: 0 at the ladder's foot, 1 at its top.
    float _climbHeight = 0.5f;

    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
};

} // namespace Modules::RP::Tutorial::ViewComponents
