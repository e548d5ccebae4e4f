#pragma once
// A small game world for the enemy systems: a scene, a manually driven tween manager, the shared
// objects the game group injects, and helpers that make bound entities and run frames with the
// end-of-frame removal of the frame signals.
#include <cmath>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/lib/Registration.h"
#include "core/ecs/TimeService.h"
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/level/InteractionComponents.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "levelspawner/Components.h"
#include "platform/content/ContentDatabase.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace EnemyTest {

using namespace Modules::RP::Enemy::Components;

struct EnemyWorld {
    EnemyWorld() {
        manager.CreateScene("Main", 1);
        Engine::Random::InitState(7);
        config.FirstWorldLevels = 5;
        config.NextWorldEachLevel = 10;
        config.PlayerDamage = 10.0f;
        config.LeftWallPoint = {-10.0f, 0.0f, 0.0f};
        config.RightWallPoint = {10.0f, 0.0f, 0.0f};
        config.WallClimbTimeMultiplier = {1.0f, 1.5f, 2.0f};
        config.PlayerDamageMultiplier = {1.0f};
        enemyConfig.HP = 10.0f;
        enemyConfig.Speed = 2.0f;
        enemyConfig.Damage = 7.0f;
        enemyConfig.AttackRange = 1.5f;
        enemyConfig.ReloadTime = 1.0f;
        enemyConfig.DisappearWaiter = 2.0f;
        enemyConfig.CoinsForKill = 5;
        enemyConfig.LadderClimbTime = 2.0f;
        enemyConfig.WallClimbTime = 3.0f;
        time.Time = 10.0f;
    }
    ~EnemyWorld() {
        game.Destroy();
        wallets->BindWorld(nullptr);
    }

    // Adds the shared objects and initialises the group (call after adding the systems).
    void Init() {
        game.Inject<Modules::RP::Data::GameConfig>(config);
        game.Inject(upgrades);
        game.Inject(wallets);
        game.Inject(time);
        game.Init();
    }
    // One frame of `dt` seconds: time, the group, tweens and delayed calls, then the frame signals go.
    void Frame(float dt = 1.0f / 60.0f) {
        time.Time += dt;
        time.DeltaTime = dt;
        game.Run();
        tweens.Update(dt);
        world.GetPool<AttackedSignal>().DelAll();
        world.GetPool<EnemyHittedSignal>().DelAll();
        world.GetPool<Modules::RP::Components::DestroySignal>().DelAll();
        world.GetPool<Modules::RP::Shooting::Components::HittedSignal>().DelAll();
        world.GetPool<Modules::RP::Shooting::Components::BulletHittedEnemySignal>().DelAll();
        world.GetPool<Modules::RP::InteractionObject::Components::WallTouchedSignal>().DelAll();
        world.GetPool<Modules::RP::InteractionObject::Components::LadderSpawnedSignal>().DelAll();
        world.GetPool<Modules::LevelSpawner::LevelSpawnedSignal>().DelAll();
    }
    // Frames of 1/60 s for `seconds`.
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) Frame();
    }
    void EnterGamePlay() { world.Add<Modules::EventGroup::GamePlayState>(world.NewEntity()); }

    // An entity bound to a fresh scene object at `position`.
    int Bound(const char* name, glm::vec3 position) {
        Engine::SceneObject& object = manager.CreateObject(name);
        object.GetTransform().SetPosition(position);
        const int entity = world.NewEntity();
        auto& view = world.Add<Modules::ViewHub::SceneView>(entity);
        view.SceneObject = object;
        view.Transform = object.GetTransform();
        return entity;
    }
    // A bound enemy with the test record and full health.
    int MakeEnemy(glm::vec3 position) {
        const int entity = Bound("Enemy", position);
        auto& enemy = world.Add<Enemy>(entity);
        enemy.Config = &enemyConfig;
        enemy.CurrentHP = enemyConfig.HP;
        return entity;
    }
    glm::vec3 Position(int entity) {
        return world.Get<Modules::ViewHub::SceneView>(entity).Transform->GetPosition();
    }
    template <class T> int Count() { return world.GetPool<T>().Count(); }

    Engine::SceneManager manager;
    Engine::TweenManager tweens;
    Ecs::World world;
    Ecs::Systems game{world, "GWGame"};
    Modules::Utils::TimeService time;
    Modules::RP::Data::GameConfig config;
    Modules::RP::Data::EnemyConfig enemyConfig;
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> upgrades =
        std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::shared_ptr<Modules::Currency::WalletsFacade> wallets =
        std::make_shared<Modules::Currency::WalletsFacade>(3, &world);
};

// The game's own content, open for enemy templates, instantiating into `manager`.
struct GameContent {
    explicit GameContent(Engine::SceneManager& manager)
        : content(std::filesystem::path(RAMPART_SOURCE_DIR) / "content", Registry()) {
        content.SetSceneManager(&manager);
        Modules::RP::Enemy::SetEnemyTemplateContent(&content);
    }
    ~GameContent() {
        Modules::RP::Enemy::SetEnemyTemplateContent(nullptr);
        content.SetSceneManager(nullptr);
    }
    static const Engine::ComponentRegistry& Registry() {
        static const Engine::ComponentRegistry* registry = [] {
            auto* made = new Engine::ComponentRegistry();
            App::RegisterAllTypes(*made);
            return made;
        }();
        return *registry;
    }
    Engine::ContentDatabase content;
};

} // namespace EnemyTest
