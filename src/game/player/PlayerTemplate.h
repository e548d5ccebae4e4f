#pragma once
// The archer's entity template: spawning it makes the Player entity at full health (PlayerHP of the
// game configuration), with its health bar filled and hidden, its shoot point, its animations and no
// target. The saved health is applied later, in the frame the level is announced (PlayerHPInit).
// Limitations: without a configuration (a content error) the archer starts with 0 health, logged.
#include <memory>

#include "data/config/GameConfigAsset.h"
#include "game/player/PlayerAnimations.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Slider.h"
#include "view/ViewElement.h"

namespace Modules::RP::Player {

class PlayerTemplate : public ViewHub::ViewElement {
public:
    std::shared_ptr<Data::GameConfigAsset> _config;
    Engine::Ref<Engine::Slider> _hpBar;
    Engine::Ref<Engine::Transform> _shootPoint;
    Engine::Ref<SceneComponents::PlayerAnimations> _animations;

protected:
    // Base spawn, then the health bar and Player.
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::Player
