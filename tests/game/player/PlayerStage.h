/*
 * Lets player systems run one frame at a time in a small world that a test fills itself. A test
 * adds its systems to `game`, spawns entities, sets the joystick and the gameplay state, and then
 * calls Frame. The first Frame initialises the systems, so they have to be added before it.
 * Config, upgrades and time are shared with the systems, and tests steer them by changing their
 * fields directly. Signals do not outlive the Frame that raised them, so a test that wants to
 * inspect one has to run `game` itself.
 */
#pragma once
// Shared pieces of the archer tests: a scene and a world with the game's shared objects, an archer
// spawned through PlayerTemplate (health bar, shoot point, animations with the game's animator
// controller) and enemies bound to scene objects, plus one-frame stepping with the end-of-frame
// removals of the signals these systems use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <glm/vec3.hpp>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfigAsset.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/player/Components.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerTemplate.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "input/JoystickData.h"
#include "levelspawner/Components.h"
#include "platform/anim/AnimTestSupport.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/Slider.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace PlayerTest {

using Modules::RP::Player::Components::Player;
using Modules::RP::Player::Components::Reload;
using Modules::RP::Player::SceneComponents::PlayerAnimations;

// The game's own animator controller for the archer.
inline std::shared_ptr<Engine::AnimatorController> ArcherController() {
    // Reading the shipped controller ties these tests to its parameter names, which MakeArcher
    // repeats as keys. If the file cannot be opened, the text passed on is empty.
    std::ifstream file(std::filesystem::path(RAMPART_SOURCE_DIR) / "content/anim/player.json");
    std::stringstream text;
    text << file.rdbuf();
    return AnimTest::Controller(text.str());
}

struct Stage {
    Stage() {
        // The preferences are a global pointer into this object, so two Stages must not be alive
        // at the same time: the second would replace the first one's store and clear the pointer
        // when it goes.
        Engine::SetPrefs(&store);
        manager.CreateScene("Main", 1);
        config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
        config->PlayerHP = 100.0f;
        // The tests' expected values are worked out from these settings. Speed 4 over a 0.25 s
        // frame is 1 unit, and a reload of 1 s is four frames, so changing a number here shifts
        // positions and shot rhythms there.
        config->PlayerSpeed = 4.0f;
        config->PlayerShootRange = 10.0f;
        config->ReloadTime = 1.0f;
        config->LeftWallPoint = {-8.0f, 0.0f, 0.0f};
        config->RightWallPoint = {8.0f, 0.0f, 0.0f};
        // Bonus level 0 uses no multiplier and level n reads entry n - 1, so level 1 takes the
        // first value of a table.
        config->RunningSpeedMultiplier = {1.5f, 2.0f};
        config->ReloadTimeMultiplier = {0.5f, 0.25f};
        config->PlayerHPMultiplier = {1.5f, 2.0f};
        config->HealthUpgradeValue = 0.1f;
        controller = ArcherController();
        // Tests change fields such as ReloadTime or the wall points after this call and expect the
        // systems to follow, so the systems have to read this very object.
        game.Inject<Modules::RP::Data::GameConfig>(*config);
        game.Inject(upgrades);
        game.Inject(time);
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the store still exists.
    ~Stage() { Engine::SetPrefs(nullptr); }

    // An archer at `position`, spawned as the level spawner would.
    int MakeArcher(glm::vec3 position = glm::vec3(0.0f)) {
        Engine::SceneObject& object = manager.CreateObject("Archer");
        object.GetTransform().SetPosition(position);
        auto& animations = object.AddComponent<PlayerAnimations>();
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.Controller = controller;
        animations._animator = animator;
        animations._runKey = "Run";
        animations._shootKey = "Shoot";
        animations._winKeys = {"Win1", "Win2"};
        animations._deathKey = "Death";
        Engine::SceneObject& bar = manager.CreateObject("HPBar", &object);
        animations._hpBar = bar;
        // The shoot point is a child of the archer, so its world position follows both the
        // archer's movement and its turns. The shot test derives its expected point from this
        // offset.
        Engine::SceneObject& shootPoint = manager.CreateObject("ShootPoint", &object);
        shootPoint.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.5f});

        auto& archerTemplate = object.AddComponent<Modules::RP::Player::PlayerTemplate>();
        // The template's references are all set before Spawn, which is the call that fills the
        // entity. PlayerOf and TransformOf are useful only after it.
        archerTemplate._config = config;
        archerTemplate._hpBar = bar.AddComponent<Engine::Slider>();
        archerTemplate._shootPoint = shootPoint.GetTransform();
        archerTemplate._animations = animations;
        const int entity = world.NewEntity();
        archerTemplate.Spawn(entity, world);
        return entity;
    }
    // An enemy at `position`; `simple` adds SimpleEnemy (a carrier with its ladder has none).
    int MakeEnemy(glm::vec3 position, bool simple = true) {
        Engine::SceneObject& object = manager.CreateObject("Enemy");
        object.SetTag("Enemy");
        object.GetTransform().SetPosition(position);
        const int entity = world.NewEntity();
        world.Add<Modules::RP::Enemy::Components::Enemy>(entity).CurrentHP = 10.0f;
        // Targeting requires SimpleEnemy, so an enemy made with `simple` false is there for the
        // systems but is not picked by the archer.
        if (simple) world.Add<Modules::RP::Enemy::Components::SimpleEnemy>(entity);
        auto& view = world.Add<Modules::ViewHub::SceneView>(entity);
        view.SceneObject = object;
        view.Transform = object.GetTransform();
        return entity;
    }
    // The joystick's data entity, with `input`.
    void SetJoystick(glm::vec2 input) {
        auto& pool = world.GetPool<Modules::Joystick::JoystickData>();
        // An existing data entity is reused, so repeated calls overwrite the input and there is
        // never a second joystick.
        const int entity = pool.Count() > 0 ? pool.Entities()[0] : world.NewEntity();
        // A new entity has no JoystickData yet, so this counts on Get adding a missing component.
        world.Get<Modules::Joystick::JoystickData>(entity).Input = input;
    }
    void EnterGamePlay() { world.Add<Modules::EventGroup::GamePlayState>(world.NewEntity()); }
    // Each EnterGamePlay call adds a state entity of its own. Removing them all here means one
    // call leaves gameplay however often it was entered.
    void LeaveGamePlay() { world.GetPool<Modules::EventGroup::GamePlayState>().DelAll(); }

    // One frame of `dt` seconds; returns the shots raised in it, then removes the frame's signals.
    int Frame(float dt = 0.25f) {
        if (!game.IsInitialized()) game.Init();
        // The clock is advanced before the systems run, so they see the time at the end of the
        // step.
        time->DeltaTime = dt;
        time->Time += dt;
        game.Run();
        // The shots are counted before the removals. Without the removals a signal would be
        // counted, and handled, again in the next frame.
        const int shots = world.GetPool<Modules::RP::Shooting::Components::ShotSignal>().Count();
        world.GetPool<Modules::RP::Shooting::Components::ShotSignal>().DelAll();
        world.GetPool<Modules::RP::Components::DestroySignal>().DelAll();
        world.GetPool<Modules::RP::Enemy::Components::EnemyHittedSignal>().DelAll();
        world.GetPool<Modules::LevelSpawner::LevelSpawnedSignal>().DelAll();
        return shots;
    }

    Player& PlayerOf(int entity) { return world.Get<Player>(entity); }
    Engine::Transform& TransformOf(int entity) {
        return *world.Get<Modules::ViewHub::SceneView>(entity).Transform;
    }
    Engine::Slider& BarOf(int entity) { return *PlayerOf(entity).HPBar; }
    Engine::Animator& AnimatorOf(int entity) { return *PlayerOf(entity).Animations->_animator; }

    // Members are destroyed in reverse order, so the systems go before the world they refer to,
    // and the world goes before the scene manager whose objects its components point to. `game`
    // also needs `world` to be constructed first.
    Engine::MemoryKeyValueStore store;
    Engine::SceneManager manager;
    std::shared_ptr<Engine::AnimatorController> controller;
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    std::shared_ptr<Modules::RP::Data::GameConfigAsset> config;
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> upgrades =
        std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::shared_ptr<Modules::Utils::TimeService> time = std::make_shared<Modules::Utils::TimeService>();
};

} // namespace PlayerTest
