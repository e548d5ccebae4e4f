/*
 * Maps the authored fields of the start-up, container and installer components to their C++
 * members. The three container types share one field list through a helper template, while the
 * others are described in place. The quoted names are the keys content uses, so renaming one here
 * also means changing the content that sets it.
 */
#include "core/Registration.h"

#include "core/app/AppStartup.h"
#include "core/container/MonoContainer.h"
#include "core/ecs/EcsStartup.h"

namespace Modules::Root {
namespace {

using namespace Modules::Root::ContainerComponentModel;

// Works for any T that has these six members, since each pointer is taken through T itself. A
// field added here therefore has to exist on MonoContainer, AppContainer and SceneContainer alike.
template <class T> void ContainerFields(Engine::TypeBuilder<T>& type) {
    type.template ComponentList<AMonoInstaller>("_monoInstallers", &T::_monoInstallers)
        .template ComponentList<Engine::Component>("_monoComponents", &T::_monoComponents)
        .template AssetList<ASOInstaller>("_soInstallers", &T::_soInstallers)
        .template AssetList<Engine::Asset>("_soComponents", &T::_soComponents)
        .Bool("_useCustomTopContainer", &T::_useCustomTopContainer, false)
        .template ComponentRef<MonoContainer>("_topContainer", &T::_topContainer);
}

} // namespace

void RegisterCoreTypes(Engine::ComponentRegistry& registry) {
    registry.Component<ECS::EcsStartup>("EcsStartup")
        .AnyList<Engine::Object>("_systemProviders", &ECS::EcsStartup::_systemProviders)
        .AnyList<Engine::Object>("_fixedUpdateSystemProviders",
                                 &ECS::EcsStartup::_fixedUpdateSystemProviders);

    // The builder is kept in a named variable because ContainerFields takes it by non-const
    // reference, which a temporary could not bind to.
    auto mono = registry.Component<MonoContainer>("MonoContainer");
    ContainerFields(mono);
    auto app = registry.Component<AppContainer>("AppContainer");
    ContainerFields(app);
    auto scene = registry.Component<SceneContainer>("SceneContainer");
    ContainerFields(scene);

    registry.Component<MonoInstaller>("MonoInstaller")
        .ComponentList<Engine::Component>("_monoBehaviours", &MonoInstaller::_monoBehaviours)
        .AssetList<Engine::Asset>("_scriptableObjects", &MonoInstaller::_scriptableObjects);
    registry.Asset<SOInstaller>("SOInstaller")
        .AssetList<Engine::Asset>("_components", &SOInstaller::_components);

    // No fields are exposed: the scene index and the delay are fixed in AppStartup's code.
    registry.Component<Modules::App::AppStartup>("AppStartup");
    // The defaults 60 and true repeat the member initialisers in FPSLocker; keep the two places in
    // step.
    registry.Component<Modules::App::FPSLocker>("FPSLocker")
        .Int("_targetFPS", &Modules::App::FPSLocker::_targetFPS, 60, -1, 1000)
        .Bool("_lockInEditor", &Modules::App::FPSLocker::_lockInEditor, true);
}

} // namespace Modules::Root
