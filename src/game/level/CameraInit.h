#pragma once
// Sets the camera up for a level. When a level has been spawned: makes sure a camera-follow object
// exists (an empty "Camera Follow" object at the origin, kept for the session) and, unless the start
// screen is skipped at a later level of the world, lets the camera follow the archer directly while
// the level waits. Whenever a game state is entered, the camera follows the camera-follow object.
// Limitations: the new object goes into the scene manager of the spawned level's (or the archer's)
// objects; with no bound object at all none is created (logged once per level).
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "game/level/Components.h"
#include "game/player/Components.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace Modules::RP {

class CameraInit final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) {
        in(_world)(_config)(_spawned)(_entered)(_skipTTS)(_follows)(_players)(_levelObjects);
    }
    // Camera set-up on a spawned level and on every state entry (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    // Creates the camera-follow object and entity; false when no scene manager could be found.
    bool CreateCameraFollow();

    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
    Ecs::FilterInject<Ecs::Inc<EventGroup::GameState, EventGroup::StateEnter>> _entered;
    Ecs::FilterInject<Ecs::Inc<Components::SkipTTSTag>> _skipTTS;
    Ecs::FilterInject<Ecs::Inc<Level::Components::CameraFollowTag, ViewHub::SceneView>> _follows;
    Ecs::FilterInject<Ecs::Inc<Player::Components::Player, ViewHub::SceneView>> _players;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelEntityTag, ViewHub::SceneView>> _levelObjects;
};

} // namespace Modules::RP
