#pragma once
// The multishot bonus: every shot of the archer is joined by n extra shots (n by the bonus level),
// first at the enemies nearest to the shot's target (within TripleShootEnemyFindRange, the target
// itself excluded), then, for what is left, ground shots spread sideways along the archer's right
// at multiples of TripleShootArea from the target's position. Extra shots carry TripleShootTag, by
// which the bullet spawner gives them reduced damage.
// Two enemies at exactly the same distance from the target count as one: only the first gets a shot
// and the rest of the count goes to ground shots.
#include <vector>

#include "data/config/GameConfig.h"
#include "game/enemy/Components.h"
#include "game/player/Components.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::PlayerUpgrade {

class TripleShotProcessing final : public Ecs::IRunSystem {
public:
    // An enemy near the shot's target and its squared distance to it.
    struct NearEnemy {
        Ecs::PackedEntity EnemyEntity;
        Engine::Ref<Engine::Transform> EnemyTransform;
        float Distance = 0.0f;
    };

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_shots)(_players)(_enemies); }
    // Adds the extra shots of this frame's shots.
    void Run(Ecs::Systems& systems) override;

private:
    // Keeps `near` in ascending distance; an equal distance is already taken and is dropped.
    void AddNear(const NearEnemy& near);
    // Raises one extra shot signal on an entity of its own.
    void RaiseShot(glm::vec3 shootPoint, const Engine::Ref<Engine::Transform>& target, glm::vec3 position,
                   Ecs::PackedEntity entity);

    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::FilterInject<Ecs::Inc<Shooting::Components::ShotSignal>> _shots;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player, ViewHub::SceneView>> _players;
    Ecs::FilterInject<Ecs::Inc<Enemy::Components::Enemy, ViewHub::SceneView>> _enemies;
    // The near enemies of one shot, sorted by distance; kept and cleared rather than rebuilt.
    std::vector<NearEnemy> _near;
    // The shots present when the run began (the extra ones raised by the run are not multiplied).
    std::vector<int> _pending;
};

} // namespace Modules::RP::PlayerUpgrade
