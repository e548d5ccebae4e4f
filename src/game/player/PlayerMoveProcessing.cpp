/*
 * Turns joystick input into a wall-bound step, then searches two enemy filters for the nearest
 * target from the new position. The result goes into Player, where PlayerTryToShoot reads it. The
 * search fields are members, but the distance and the entity are reset for each archer.
 */
#include "game/player/PlayerMoveProcessing.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "data/config/PlayerUpgradesExtension.h"
#include "game/player/PlayerAnimations.h"
#include "platform/scene/Rotation.h"

namespace Modules::RP::Player::Systems {

namespace {
// Squared length of the movement above which a target-less archer turns to where it runs.
constexpr float TurnToMoveSqrLength = 0.1f;
// Horizontal squared length below which there is no direction to look along.
constexpr float NoDirectionSqrLength = 1e-12f;
} // namespace

void PlayerMoveProcessing::Run(Ecs::Systems&) {
    for (int entity : _joysticks) {
        const glm::vec2 input = _joysticks.Get<Joystick::JoystickData>(entity).Input;
        // Input (1, 0) becomes (-1, 0, 0). Outside gameplay the direction is zero, so the archer
        // stands still but goes on tracking targets.
        _moveDirection = _gamePlay.Count() != 0 ? glm::vec3(-input.x, 0.0f, -input.y) : glm::vec3(0.0f);
    }

    const float rangeSqr = _config->PlayerShootRangeSqr();
    // The two wall points may be authored in either order, while std::clamp needs its lower bound
    // first.
    const float wallMinX = std::min(_config->LeftWallPoint.x, _config->RightWallPoint.x);
    const float wallMaxX = std::max(_config->LeftWallPoint.x, _config->RightWallPoint.x);
    for (int entity : _players) {
        Engine::Transform* transform = _players.Get<ViewHub::SceneView>(entity).Transform.Get();
        if (!transform) continue;
        auto& player = _players.Get<Components::Player>(entity);

        float speed = _config->PlayerSpeed;
        if (_upgrades->SpeedIncreasedLevel >= 1)
            speed *= Data::PlayerUpgradesExtension::GetUpgrade(_config->RunningSpeedMultiplier,
                                                               _upgrades->SpeedIncreasedLevel);
        glm::vec3 position = transform->GetPosition() + speed * (_time->DeltaTime * _moveDirection);
        // The archer stands on the wall: it never runs past either end.
        position.x = std::clamp(position.x, wallMinX, wallMaxX);
        transform->SetPosition(position);

        // Starting at the range itself makes one comparison serve as both the range limit and the
        // nearest-so-far test.
        _minSqrMagnitude = rangeSqr;
        _nearEnemyEntity = {};
        const auto consider = [&](int enemy) {
            const Engine::Ref<Engine::Transform>& enemyTransform =
                _world->Get<ViewHub::SceneView>(enemy).Transform;
            if (!enemyTransform.Get()) return;
            const glm::vec3 toEnemy = enemyTransform->GetPosition() - position;
            const float distanceSqr = glm::dot(toEnemy, toEnemy);
            // Only a greater distance is rejected, so an equal one replaces the earlier choice.
            if (distanceSqr > _minSqrMagnitude) return;
            _enemyDirection = toEnemy;
            _minSqrMagnitude = distanceSqr;
            _nearEnemyEntity = _world->PackEntity(enemy);
            _nearEnemyTransform = enemyTransform;
        };
        for (int enemy : _enemies) consider(enemy);
        for (int enemy : _tutorialEnemies) consider(enemy);

        if (_minSqrMagnitude < rangeSqr) {
            // Height counts in the distance but is dropped for the turn, which keeps the archer
            // upright.
            _enemyDirection.y = 0.0f;
            if (glm::dot(_enemyDirection, _enemyDirection) > NoDirectionSqrLength)
                transform->SetRotation(Engine::LookRotation(_enemyDirection, glm::vec3(0.0f, 1.0f, 0.0f)));
        } else if (glm::dot(_moveDirection, _moveDirection) > TurnToMoveSqrLength) {
            // A tilt of 0.3 has squared length 0.09 and does not turn the archer; 0.4 gives 0.16
            // and does.
            transform->SetRotation(Engine::LookRotation(_moveDirection, glm::vec3(0.0f, 1.0f, 0.0f)));
        }

        player.LookAtEntity = _nearEnemyEntity;
        player.LookAtTransform = _nearEnemyTransform;
        if (SceneComponents::PlayerAnimations* animations = player.Animations.Get())
            animations->OnRun(glm::dot(_moveDirection, _moveDirection));
    }
}

} // namespace Modules::RP::Player::Systems
