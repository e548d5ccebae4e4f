#pragma once
// Warns of ladders planted out of view: for every ladder spawned this frame whose renderer the camera
// cannot see, the indicator on its side of the screen lights up on every ladder-danger screen. The
// camera looks at the wall from behind the archer, towards -z, so world -x is the screen's right: a
// ladder at a smaller x than the archer raises the right-hand indicator, any other the left-hand one.
#include "game/interaction/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/player/Components.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"
#include "view/toolbox/Components.h"

namespace Modules::RP::InteractionObject::Systems {

class ShowLadderDangerUIProcessing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_ladders)(_players)(_views); }
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<Components::Ladder, Toolbox::RendererRef, ViewHub::SceneView,
                               Components::LadderSpawnedSignal>>
        _ladders;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player, ViewHub::SceneView>> _players;
    Ecs::FilterInject<Ecs::Inc<Components::LadderDangerUIView>> _views;
};

} // namespace Modules::RP::InteractionObject::Systems
