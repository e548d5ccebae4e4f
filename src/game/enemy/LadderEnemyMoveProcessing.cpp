/*
 * Keeps a pool of planting places, gives one to each new ladder carrier, walks the carrier there
 * and then turns it into an ordinary runner. The pool is rebuilt before the gameplay check, so it
 * is filled even while gameplay is not running. Places are handed out before the movement loop,
 * which reads them. Plant ends a carrier's part: it swaps EnemyWithLadder for SimpleEnemy, after
 * which EnemyTargetFinder chooses where the enemy runs.
 */
#include "game/enemy/LadderEnemyMoveProcessing.h"

#include <algorithm>
#include <string>

#include "feedback/SoundController.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/enemy/EnemyMoveProcessing.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/level/InteractionComponents.h"
#include "game/level/LadderTemplate.h"
#include "platform/scene/Random.h"
#include "platform/scene/Rotation.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenManager.h"
#include "utils/Components.h"
#include "utils/SceneObjectExtensions.h"

namespace Modules::RP::Enemy::Systems {

// Wall levels count from 1 and are clamped to the list: with three walls, levels 0 and 1 give the
// first and level 5 the third. The result is null when the list or the chosen reference is empty.
Level::Wall* CurrentWall(const Level::Components::Level& level, int wallLevel) {
    if (level.Walls.empty()) return nullptr;
    const int index = std::clamp(wallLevel - 1, 0, static_cast<int>(level.Walls.size()) - 1);
    return level.Walls[static_cast<std::size_t>(index)].Get();
}

std::optional<glm::vec3> LadderEnemyMoveProcessing::FindNextPosition() {
    if (_ladderPositions.empty()) return std::nullopt;
    const int index = Engine::Random::Range(0, static_cast<int>(_ladderPositions.size()));
    const glm::vec3 place = _ladderPositions[static_cast<std::size_t>(index)];
    // Taking the place out of the pool keeps two carriers from being given the same entry.
    _ladderPositions.erase(_ladderPositions.begin() + index);
    return place;
}

void LadderEnemyMoveProcessing::RebuildPlaces() {
    // Places left over from an earlier build must not be mixed with the new ones.
    _ladderPositions.clear();
    const bool isNextWorld = _config->GetWorldNumber() > 2;
    for (int entity : _levels) {
        Components::SpawnBox& box = _levels.Get<Components::SpawnBox>(entity);
        int carriers = 0;
        if (box.Config) {
            // The types must be filled in before the count on the next line, which depends on
            // them.
            ResolveDeclaredTypes(*box.Config);
            carriers = box.Config->GetNumberOfLadderEnemies(isNextWorld);
        }
        const Level::Wall* wall =
            CurrentWall(_levels.Get<Level::Components::Level>(entity), _upgrades->WallLevel);
        if (!wall) {
            Engine::Log::Error("LadderEnemyMoveProcessing: the level has no wall for wall level " +
                               std::to_string(_upgrades->WallLevel) + "; no ladder places");
            // This level adds no places; carriers that find the pool empty are removed in Run.
            continue;
        }
        Engine::BezierPath path = wall->GetLadderPlaces();
        path.Looped = true;
        // One place more than there are carriers. Three carriers give four points at 0, 0.25, 0.5
        // and 0.75; the position 1 is left out because on a looped path it is the start again.
        const int count = carriers + 1;
        for (int i = 0; i < count; ++i)
            _ladderPositions.push_back(path.GetPoint(static_cast<float>(i) / static_cast<float>(count)));
    }
}

void LadderEnemyMoveProcessing::Run(Ecs::Systems&) {
    if (_spawned.Count() > 0) RebuildPlaces();
    if (_gamePlay.Count() == 0) return;

    for (int entity : _newCarriers) {
        if (auto* animations = _newCarriers.Get<Components::Enemy>(entity).Animations.Get())
            animations->OnLadderHold(true);
        if (const std::optional<glm::vec3> place = FindNextPosition())
            _world->Add<Components::TargetedPosition>(entity).Position = *place;
        else
            _world->Get<Utils::DestroyTag>(entity).DestroyTime = 0.0f;
    }

    const float deltaTime = _time->DeltaTime;
    for (int entity : _carriers) {
        Engine::SceneObject* object = _carriers.Get<ViewHub::SceneView>(entity).SceneObject.Get();
        if (!object) continue;
        const glm::vec3 place = _carriers.Get<Components::TargetedPosition>(entity).Position;
        // The carrier aims 1 unit short of the place along z, while the ladder itself is set at
        // the place.
        const glm::vec3 goal = place + glm::vec3(0.0f, 0.0f, -1.0f);
        const float step =
            EnemyStep(_carriers.Get<Components::Enemy>(entity), _speedChangers->TryGet(entity), deltaTime);
        Utils::MoveTowards(*object, goal, step, true);
        const glm::vec3 offset = object->GetTransform().GetPosition() - goal;
        // Compares squared lengths, so no root is needed: with the place at z 10 the goal is z 9,
        // and a carrier at z 8 in line with it is exactly near enough.
        if (glm::dot(offset, offset) <= 1.0f) Plant(entity, place);
    }
}

// Every path through here ends with the carrier as a runner, even when there is no ladder to
// plant, so it cannot stay stuck at its place.
void LadderEnemyMoveProcessing::Plant(int entity, const glm::vec3& place) {
    InteractionObject::LadderTemplate* ladder =
        _carriers.Get<Components::EnemyWithLadder>(entity).Ladder.Get();
    if (ladder && !ladder->IsSpawned()) {
        const int ladderEntity = _world->NewEntity();
        ladder->Spawn(ladderEntity, *_world);
        Engine::Transform& transform = ladder->GetTransform();
        // Detached from the carrier, the ladder stays put when the enemy runs on; the position and
        // angles set next are then not relative to the carrier.
        transform.SetParent(nullptr, true);
        transform.SetPosition(place);
        transform.SetEulerAngles({-135.0f, 0.0f, 0.0f});
        if (SoundController* sound = SoundController::Instance()) sound->OnLadderPlanted();
        const Ecs::PackedEntity packed = _world->PackEntity(ladderEntity);
        Ecs::World* world = _world;
        Data::PlayerUpgrades* upgrades = _upgrades.Value;
        // This may run half a second later, when the ladder or the world may be gone. It therefore
        // holds a packed entity instead of a bare id and checks the world before unpacking. The
        // wall level is read at that moment, not when the ladder is planted.
        auto showBar = [world, packed, upgrades] {
            int target = 0;
            if (world->IsDestroyed() || !packed.Unpack(*world, target)) return;
            if (auto* record = world->TryGet<InteractionObject::Components::Ladder>(target))
                record->SetActiveProgressBar(true, upgrades->WallLevel);
        };
        if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) {
            // Both turns are about x, so the ladder swings from -135 to -55 degrees. Without a
            // tween manager the same turn is applied at once.
            tweens->LocalRotate(transform, {80.0f, 0.0f, 0.0f}, 0.5f, Engine::RotateMode::LocalAxisAdd)
                .SetEase(Engine::Ease::OutBounce)
                .OnComplete(std::move(showBar));
        } else {
            transform.SetLocalRotation(transform.GetLocalRotation() * Engine::Euler({80.0f, 0.0f, 0.0f}));
            showBar();
        }
    } else {
        Engine::Log::Error(
            "a ladder carrier reached its place without a ladder to plant; it runs on without one");
    }
    if (auto* animations = _carriers.Get<Components::Enemy>(entity).Animations.Get())
        animations->OnLadderHold(false);
    // This also lowers the carrier count that EnemyTargetFinder waits to see at zero before it
    // sends runners to ladders.
    _world->Del<Components::EnemyWithLadder>(entity);
    _world->Del<Components::TargetedPosition>(entity);
    _world->Get<Components::SimpleEnemy>(entity);
}

} // namespace Modules::RP::Enemy::Systems
