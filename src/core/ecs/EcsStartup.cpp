/*
 * Builds a world with a frame group and a fixed group and drives them from the engine callbacks.
 * Assemble makes both groups from the provider lists, and Cleanup takes them down, after a failed
 * assembly as well as on disable and destroy. Update and FixedUpdate do nothing while their group
 * is null. Enabling again builds everything anew.
 */
#include "core/ecs/EcsStartup.h"

#include <exception>
#include <string>

#include "core/ecs/TimeSystems.h"
#include "platform/services/Log.h"

namespace Modules::Root::ECS {
namespace {

// Adds the group of every provider in `providers` (length re-read before each entry) to `main`.
void AddProviderGroups(const std::vector<Engine::AnyRef<Engine::Object>>& providers, Ecs::World& world,
                       Ecs::Systems& endFrame, Ecs::Systems& main) {
    for (std::size_t i = 0; i < providers.size(); ++i) {
        auto* provider = dynamic_cast<ISystemsProvider*>(providers[i].Get());
        if (!provider) continue;
        if (auto group = provider->GetSystems(world, endFrame, main)) main.Add(std::move(group));
    }
}

} // namespace

void EcsStartup::OnEnable() {
    try {
        Assemble();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("EcsStartup: could not assemble the systems: ") + e.what());
        Cleanup();
    }
}

void EcsStartup::Assemble() {
    _world = std::make_unique<Ecs::World>();
    _systems = std::make_unique<Ecs::Systems>(*_world);
    _fixedUpdateSystems = std::make_unique<Ecs::Systems>(*_world, "FixedUpdateSystems");
    auto fixedEndFrame = std::make_unique<Ecs::Systems>(*_world, "FixedUpdateEndFrame");
    auto endFrame = std::make_unique<Ecs::Systems>(*_world, "EndFrame");

    // Added before the providers' groups so that their systems read the time of this run, not of
    // the last one.
    _systems->Add<FrameTimeSystem>();
    _fixedUpdateSystems->Add<FixedTimeSystem>();

    AddProviderGroups(_systemProviders, *_world, *endFrame, *_systems);
    AddProviderGroups(_fixedUpdateSystemProviders, *_world, *fixedEndFrame, *_fixedUpdateSystems);

    _timeService = std::make_shared<Modules::Utils::TimeService>();
    // Comes after the providers' groups so that signals registered on it are still there while
    // those run. Providers receive it by reference, so it is moved in only once they are done.
    _systems->Add(std::move(endFrame));
    _systems->Inject(*_timeService);
    _fixedUpdateSystems->Add(std::move(fixedEndFrame));
    _fixedUpdateSystems->Inject(*_timeService);

    _systems->Init();
    _fixedUpdateSystems->Init();
}

void EcsStartup::Update() {
    if (_systems) _systems->Run();
}

void EcsStartup::FixedUpdate() {
    if (_fixedUpdateSystems) _fixedUpdateSystems->Run();
}

void EcsStartup::Cleanup() {
    // Both groups were built on the world, so they are destroyed before it. The resets turn a
    // second call, such as OnDestroy after OnDisable, into a no-op.
    if (_fixedUpdateSystems) {
        _fixedUpdateSystems->Destroy();
        _fixedUpdateSystems.reset();
    }
    if (_systems) {
        _systems->Destroy();
        _systems.reset();
        _world->Destroy();
        _world.reset();
    }
}

} // namespace Modules::Root::ECS
