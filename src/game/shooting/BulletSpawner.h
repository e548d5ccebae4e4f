#pragma once
// Turns every ShotSignal into a flying arrow: an idle pooled arrow when there is one (moved to the
// shoot point, shown, armed, its trail switched on shortly after), otherwise a new instance of the
// arrow template. The arrow's Bullet is filled from the signal; a multishot arrow (TripleShootTag on
// the signal's entity) also gets its reduced CustomDamage.
// The template (GameConfig::BulletTemplateRef) is loaded through the app's asset loader when the
// system is initialised and is ready a frame later.
// A pooled arrow whose scene object was destroyed with its scene is dropped from the pool.
// Limitations: a shot that needs a new arrow while the template is not loaded (no loader, a failed
// load, still loading) is dropped with a logged error (once per cause). The pool only grows.
#include <glm/vec3.hpp>

#include "core/ecs/TimeService.h"
#include "data/config/GameConfig.h"
#include "game/shooting/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/content/AssetLoader.h"
#include "platform/content/References.h"
#include "platform/ecs/Systems.h"
#include "view/SceneView.h"

namespace Modules::RP::Shooting::Systems {

class BulletSpawner final : public Ecs::IInitSystem, public Ecs::IRunSystem, public Ecs::IDestroySystem {
public:
    // The shortest flight, seconds.
    static constexpr float MinFlyTime = 0.1f;

    void Inject(Ecs::Injector& in) { in(_world)(_config)(_upgrades)(_time)(_shots)(_pool); }
    // Starts loading the arrow template.
    void Init(Ecs::Systems& systems) override;
    // Launches one arrow per shot signal, in filter order.
    void Run(Ecs::Systems& systems) override;
    // Frees a load still pending.
    void Destroy(Ecs::Systems& systems) override;

    // max(MinFlyTime, squared distance / speed²): the flight time grows with the square of the
    // distance. A speed of 0 gives an endless flight, never a division fault.
    static float CalculateFlyTime(glm::vec3 from, glm::vec3 to, float speed);
    // Fills the arrow's Bullet from the shot and, for a multishot signal, gives it CustomDamage.
    void InitBulletComponent(int bullet, int signalEntity, const Components::ShotSignal& signal);

private:
    // Takes the loaded template once the load is done; reports a failure once.
    void TakeLoadedTemplate();
    // The first pooled arrow whose scene object still exists, or -1; arrows whose object is gone are
    // removed from the pool for good.
    int TakePooled();
    // A new arrow bound to a new entity at `position`, or -1 (logged) when none can be made.
    int NewBullet(glm::vec3 position);
    // Launches the pooled arrow `bullet` from `position`.
    void Reuse(int bullet, glm::vec3 position);

    Ecs::World* _world = nullptr;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::Shared<Data::PlayerUpgrades> _upgrades;
    Ecs::Shared<Utils::TimeService> _time;
    Ecs::FilterInject<Ecs::Inc<Components::ShotSignal>> _shots;
    Ecs::FilterInject<Ecs::Inc<Components::Bullet, ViewHub::SceneView, Components::BulletHitTrigger,
                               Components::BulletAnimations, Components::InPoolTag>>
        _pool;

    Engine::AssetHandle _load;
    Engine::TemplateRef _template;
    bool _reportedMissing = false;
};

} // namespace Modules::RP::Shooting::Systems
