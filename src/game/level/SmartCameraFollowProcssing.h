#pragma once
// Keeps the camera-follow object above the archer along the wall: every frame it takes the archer's
// x (the last archer wins) and keeps its own height and depth.
#include "game/level/Components.h"
#include "game/player/Components.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP {

class SmartCameraFollowProcssing final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_follows)(_players); }
    // Moves every camera-follow object to the archer's x.
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::FilterInject<Ecs::Inc<Level::Components::CameraFollowTag, ViewHub::SceneView>> _follows;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player, ViewHub::SceneView>> _players;
};

} // namespace Modules::RP
