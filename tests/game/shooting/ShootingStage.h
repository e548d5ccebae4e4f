#pragma once
// The arrow slice of the game group over the shipped content: the arrow and effect templates read
// from content/ through the registry, the app's asset loader, a tween manager stepped by hand and a
// time service the test advances. Frame() runs the systems in schedule order, then the delayed calls,
// then the end-of-frame removals of the signals involved.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/app/AssetLoading.h"
#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "game/shooting/BulletAnimations.h"
#include "game/shooting/BulletDestroyer.h"
#include "game/shooting/BulletFlyProcessing.h"
#include "game/shooting/BulletHittedProcessing.h"
#include "game/shooting/BulletLandedTracker.h"
#include "game/shooting/BulletOnTrigger.h"
#include "game/shooting/BulletSpawner.h"
#include "game/shooting/Components.h"
#include "game/shooting/PlayParticleEffector.h"
#include "game/shooting/PoolParticlesTemplates.h"
#include "game/shooting/Registration.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/anim/Registration.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/ContentDatabase.h"
#include "platform/ecs/Systems.h"
#include "platform/physics/Registration.h"
#include "platform/render/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "view/EntityRef.h"
#include "view/Registration.h"
#include "view/SceneView.h"

namespace ShootingTest {

namespace C = Modules::RP::Shooting::Components;
namespace S = Modules::RP::Shooting::Systems;
using Modules::RP::Components::DestroySignal;

inline std::string ContentRoot() {
    return std::string(RAMPART_SOURCE_DIR) + "/content";
}

struct Stage {
    explicit Stage(std::string arrowAddress = "templates/arrow") {
        Manager.CreateScene("Main", 1);
        Modules::ViewHub::RegisterViewTypes(Registry);
        Engine::RegisterPhysicsTypes(Registry);
        Engine::RegisterRenderTypes(Registry);
        Engine::RegisterAnimTypes(Registry);
        Modules::RP::Shooting::RegisterShootingTypes(Registry);
        Content = std::make_unique<Engine::ContentDatabase>(ContentRoot(), Registry);
        Content->SetSceneManager(&Manager);
        Loader = std::make_unique<Engine::AssetLoader>(*Content);
        Modules::App::SetAssetLoader(Loader.get());

        Config.BulletTemplateRef.Address = std::move(arrowAddress);
        Config.BulletSpeed = 10.0f;
        Config.PlayerDamage = 40.0f;
        Config.DamageUpgradeValue = 0.5f;
        Config.PlayerDamageMultiplier = {1.5f, 2.0f};
        Config.TripleShootDmgMultiplier = 0.5f;
        // Hermite keys with slope -1 at both ends: the curve is 1 - t, a straight descent.
        Config.FlyCurve.Keys = {{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}};

        Engine::ContentErrors errors;
        Particles =
            Content->LoadAsset<Modules::RP::Shooting::PoolParticlesTemplates>("config/particles", errors);

        Game.Add<S::BulletSpawner>();
        Fly = &Game.Add<S::BulletFlyProcessing>();
        Game.Add<S::BulletHittedProcessing>();
        Game.Add<S::BulletLandedTracker>();
        Game.Add<S::PlayParticleEffector>(Particles);
        Game.Add<S::BulletDestroyer>();
        Game.Inject<Modules::RP::Data::GameConfig>(Config);
        Game.Inject(Upgrades);
        Game.Inject(Time);
        Game.Init();
        Loader->Update(); // the arrow template is loaded a frame after Init
    }
    ~Stage() {
        Game.Destroy();
        World.Destroy();
        Modules::App::SetAssetLoader(nullptr);
        Content->SetSceneManager(nullptr);
    }

    // One frame: advance the clock by `dt`, run the systems, the delayed calls and the removals.
    void Frame(float dt = 0.0f) {
        Time->Time += dt;
        Time->DeltaTime = dt;
        Game.Run();
        Tweens.Update(dt);
        World.GetPool<C::ShotSignal>().DelAll();
        World.GetPool<DestroySignal>().DelAll();
        World.GetPool<C::HittedSignal>().DelAll();
        World.GetPool<C::BulletHittedEnemySignal>().DelAll();
        World.GetPool<C::PlayParticleSignal>().DelAll();
        Manager.ProcessDestroyQueue();
    }

    // An enemy entity bound to a scene object tagged "Enemy" at `position`, with a collider child.
    int Enemy(glm::vec3 position) {
        Engine::SceneObject& body = Manager.CreateObject("Enemy");
        body.SetTag("Enemy");
        body.GetTransform().SetPosition(position);
        const int entity = World.NewEntity();
        auto& view = World.Add<Modules::ViewHub::SceneView>(entity);
        view.SceneObject = body;
        view.Transform = body.GetTransform();
        body.AddComponent<Modules::ViewHub::EntityRef>().Entity = World.PackEntity(entity);
        return entity;
    }
    Engine::Transform& TransformOf(int entity) {
        return *World.Get<Modules::ViewHub::SceneView>(entity).Transform.Get();
    }

    // Raises a shot from `from` at the enemy `target`; `triple` marks it as an extra multishot arrow.
    void Shoot(glm::vec3 from, int target, bool triple = false) {
        const int signalEntity = World.NewEntity();
        auto& shot = World.Get<C::ShotSignal>(signalEntity);
        shot.ShootPoint = from;
        shot.Target = TransformOf(target);
        shot.TargetPosition = TransformOf(target).GetPosition();
        shot.TargetEntity = World.PackEntity(target);
        if (triple) World.Get<Modules::RP::PlayerUpgrade::Components::TripleShootTag>(signalEntity);
    }

    // Arrows (all, or only the pooled ones).
    int Arrows() { return World.GetPool<C::Bullet>().Count(); }
    int Pooled() { return World.Filter<Ecs::Inc<C::Bullet, C::InPoolTag>>().Count(); }
    int FirstArrow() { return World.Filter<Ecs::Inc<C::Bullet>>().First(); }
    Engine::SceneObject& ObjectOf(int entity) {
        return *World.Get<Modules::ViewHub::SceneView>(entity).SceneObject.Get();
    }
    Modules::RP::Shooting::ViewComponents::BulletOnTrigger& Trigger(int arrow) {
        return *World.Get<C::BulletHitTrigger>(arrow).HitTrigger.Get();
    }
    Modules::RP::Shooting::ViewComponents::BulletAnimations& Effects(int arrow) {
        return *World.Get<C::BulletAnimations>(arrow).Animations.Get();
    }
    // Ends the flight of `arrow` at once, as a landing time-out does, and pools it this frame.
    void Finish(int arrow) {
        World.Get<DestroySignal>(arrow);
        Frame();
    }

    Engine::SceneManager Manager;
    Engine::TweenManager Tweens;
    Engine::ComponentRegistry Registry;
    std::unique_ptr<Engine::ContentDatabase> Content;
    std::unique_ptr<Engine::AssetLoader> Loader;
    std::shared_ptr<Modules::RP::Shooting::PoolParticlesTemplates> Particles;
    Modules::RP::Data::GameConfig Config;
    std::shared_ptr<Modules::RP::Data::PlayerUpgrades> Upgrades =
        std::make_shared<Modules::RP::Data::PlayerUpgrades>();
    std::shared_ptr<Modules::Utils::TimeService> Time = std::make_shared<Modules::Utils::TimeService>();
    Ecs::World World;
    Ecs::Systems Game{World, "GWGame"};
    S::BulletFlyProcessing* Fly = nullptr;
};

} // namespace ShootingTest
