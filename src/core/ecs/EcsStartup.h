#pragma once
// The scene component that owns the world and drives every system: on enable it assembles the
// frame group and the fixed group from its providers, runs them from Update and FixedUpdate, and
// tears everything down on disable and on destroy. A failure while assembling (a provider that
// throws, a system that asks for an object nobody injected) is logged and leaves the object idle.
#include <memory>
#include <vector>

#include "core/ecs/ISystemsProvider.h"
#include "core/ecs/TimeService.h"
#include "platform/content/References.h"
#include "platform/ecs/Systems.h"
#include "platform/scene/Component.h"

namespace Modules::Root::ECS {

class EcsStartup : public Engine::Component {
public:
    // Providers of the frame group and of the fixed group, in run order (assets or components;
    // entries that are not systems providers are skipped).
    std::vector<Engine::AnyRef<Engine::Object>> _systemProviders;
    std::vector<Engine::AnyRef<Engine::Object>> _fixedUpdateSystemProviders;

    Ecs::World* GetWorld() const { return _world.get(); }
    Ecs::Systems* GetSystems() const { return _systems.get(); }
    Ecs::Systems* GetFixedUpdateSystems() const { return _fixedUpdateSystems.get(); }
    const Modules::Utils::TimeService* GetTimeService() const { return _timeService.get(); }

protected:
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override { Cleanup(); }
    void OnDestroy() override { Cleanup(); }

private:
    void Assemble();
    void Cleanup();

    std::unique_ptr<Ecs::World> _world;
    std::unique_ptr<Ecs::Systems> _systems;
    std::unique_ptr<Ecs::Systems> _fixedUpdateSystems;
    std::shared_ptr<Modules::Utils::TimeService> _timeService;
};

} // namespace Modules::Root::ECS
