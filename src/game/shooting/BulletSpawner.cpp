/*
 * Serves shots from a pool of arrows and creates new ones when the pool is empty. Init starts the
 * template load, Run collects its result on the first frame with shots after it finishes, and
 * Destroy releases a handle not yet collected. Both the reuse and the creation path end in
 * InitBulletComponent, which overwrites the launch record, so nothing in it survives from an
 * earlier flight.
 */
#include "game/shooting/BulletSpawner.h"

#include <algorithm>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/app/AssetLoading.h"
#include "game/shooting/BulletAnimations.h"
#include "game/shooting/BulletOnTrigger.h"
#include "game/upgrades/Components.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "view/ViewElement.h"

namespace Modules::RP::Shooting::Systems {

using namespace Components;

// At speed 10, a distance of 6 takes 36 / 100 = 0.36 s, while a distance of 2 gives 0.04 and is
// raised to the 0.1 s minimum. A negative speed acts like its positive counterpart because it is
// squared.
float BulletSpawner::CalculateFlyTime(glm::vec3 from, glm::vec3 to, float speed) {
    const glm::vec3 d = to - from;
    const float squared = glm::dot(d, d);
    const float speedSquared = speed * speed;
    if (speedSquared <= 0.0f) return std::numeric_limits<float>::max();
    return std::max(MinFlyTime, squared / speedSquared);
}

void BulletSpawner::Init(Ecs::Systems&) {
    const std::string& address = _config->BulletTemplateRef.Address;
    if (address.empty()) return; // reported at the first shot
    if (Engine::AssetLoader* loader = Modules::App::GetAssetLoader())
        _load = loader->LoadTemplateAsync(address);
}

void BulletSpawner::Destroy(Ecs::Systems&) {
    if (!_load.IsValid()) return;
    if (Engine::AssetLoader* loader = Modules::App::GetAssetLoader()) loader->Release(_load);
    _load = {};
}

void BulletSpawner::TakeLoadedTemplate() {
    // Does nothing once a template is held, when no load was started, or while the load is still
    // running, so it can be called on every frame with shots.
    if (!_template.IsNull() || !_load.IsValid() || !_load.IsDone()) return;
    if (_load.GetStatus() == Engine::AsyncStatus::Succeeded) {
        _template = Engine::TemplateRef(_load.GetResult(), _load.GetAddress());
    } else {
        Engine::Log::Error("BulletSpawner: the arrow template \"" + _load.GetAddress() +
                           "\" (GameConfig.BulletTemplateRef) cannot be loaded; arrows cannot be made");
        _load.GetErrors().Log();
        // Keeps NewBullet from logging a second error for the same failed load.
        _reportedMissing = true;
    }
    if (Engine::AssetLoader* loader = Modules::App::GetAssetLoader()) loader->Release(_load);
    // Clearing the handle stops Destroy from releasing it again.
    _load = {};
}

void BulletSpawner::Run(Ecs::Systems&) {
    if (_shots.Count() == 0) return;
    TakeLoadedTemplate();
    for (int signalEntity : _shots) {
        // A copy: making an arrow adds entities and components while the signal is read.
        const ShotSignal signal = _shots.Get<ShotSignal>(signalEntity);
        int bullet = TakePooled();
        if (bullet >= 0) {
            Reuse(bullet, signal.ShootPoint);
        } else {
            bullet = NewBullet(signal.ShootPoint);
            // The failed shot is skipped, but the remaining signals are still served, possibly
            // from the pool.
            if (bullet < 0) continue;
        }
        InitBulletComponent(bullet, signalEntity, signal);
    }
}

int BulletSpawner::TakePooled() {
    // The filter is asked for its first entry again on each pass, because deleting the stale
    // entity changes its contents.
    for (int bullet = _pool.Value->First(); bullet >= 0; bullet = _pool.Value->First()) {
        if (_world->Get<ViewHub::SceneView>(bullet).SceneObject.IsAlive()) return bullet;
        _world->DelEntity(bullet); // its object went with an unloaded scene; the pool forgets it
    }
    return -1;
}

int BulletSpawner::NewBullet(glm::vec3 position) {
    if (_template.IsNull()) {
        if (!_reportedMissing) {
            _reportedMissing = true;
            const std::string& address = _config->BulletTemplateRef.Address;
            Engine::Log::Error(
                address.empty()
                    ? std::string("BulletSpawner: GameConfig.BulletTemplateRef is empty; shots are dropped")
                    : "BulletSpawner: the arrow template \"" + address +
                          "\" is not loaded (no asset loader, or still loading); shots are dropped");
        }
        return -1;
    }
    Engine::SceneObject* copy = Engine::Instantiate(_template, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) return -1; // Instantiate logged why
    auto* element = copy->GetComponent<ViewHub::ViewElement>();
    if (!element) {
        Engine::Log::Error("BulletSpawner: the arrow template \"" + _template.GetAddress() +
                           "\" has no BulletTemplate on its root; the shot is dropped");
        // Without this the rejected copy would stay in the scene with no entity to manage it.
        Engine::Destroy(*copy);
        return -1;
    }
    // The entity is created after both checks, so a failed attempt leaves no empty entity behind.
    const int bullet = _world->NewEntity();
    element->Spawn(bullet, *_world);
    return bullet;
}

void BulletSpawner::Reuse(int bullet, glm::vec3 position) {
    const ViewHub::SceneView& view = _world->Get<ViewHub::SceneView>(bullet);
    if (Engine::Transform* transform = view.Transform.Get())
        transform->SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (Engine::SceneObject* object = view.SceneObject.Get()) object->SetActive(true);
    if (ViewComponents::BulletOnTrigger* trigger = _world->Get<BulletHitTrigger>(bullet).HitTrigger.Get())
        trigger->SetActive(true);
    if (ViewComponents::BulletAnimations* effects = _world->Get<BulletAnimations>(bullet).Animations.Get())
        effects->OnSpawn();
    // Leaving the pool filter here makes the next shot in the same frame pick a different arrow,
    // and lets the flight system move this one.
    _world->Del<InPoolTag>(bullet);
}

void BulletSpawner::InitBulletComponent(int bullet, int signalEntity, const ShotSignal& signal) {
    Bullet& record = _world->Get<Bullet>(bullet);
    record.Start = signal.ShootPoint;
    record.Target = signal.Target;
    record.TargetPosition = signal.TargetPosition;
    record.TargetEntity = signal.TargetEntity;
    record.SpawnTime = _time->Time;
    // The duration is fixed from the target's position at launch. A target that moves away later
    // makes the arrow cover more ground in the same time, not fly longer.
    record.FloatTime = CalculateFlyTime(signal.ShootPoint, signal.TargetPosition, _config->BulletSpeed);
    // The tag sits on the signal's entity rather than in the copied ShotSignal, which is why that
    // entity is passed along.
    if (_world->Has<PlayerUpgrade::Components::TripleShootTag>(signalEntity)) {
        const float damage =
            _config->GetPlayerDamage(_upgrades->DamageIncreasedLevel, _upgrades->DamageBought);
        // Damage is fixed at launch from the current upgrades: 40 with a multiplier of 0.5 stores
        // 20, and upgrades bought during the flight do not change it.
        _world->Get<CustomDamage>(bullet).Value = damage * _config->TripleShootDmgMultiplier;
    }
}

} // namespace Modules::RP::Shooting::Systems
