#pragma once
// Start-up of the application: an installer on the application container that opens the game
// scene (build index 1) 0.89 s after it starts. FPSLocker sets the frame pacing once and goes away.
#include "core/container/Installers.h"
#include "platform/scene/Component.h"

namespace Modules::App {

class AppStartup : public Modules::Root::ContainerComponentModel::AMonoInstaller {
public:
    // Binds nothing: this installer only schedules the game scene.
    void Install(Modules::Root::ContainerComponentModel::IContainer&) override {}
    // Schedules LoadGame once (a second call before the load starts does nothing).
    void InitCallback();
    // Opens the game scene, replacing the current one.
    void LoadGame();

    bool _loadStarted = false;

protected:
    void Start() override;
    void DeclareMethods(Engine::MethodTable& table) override;
};

class FPSLocker : public Engine::Component {
public:
    int _targetFPS = 60;
    bool _lockInEditor = true; // kept for content compatibility; the game does not read it

protected:
    void Awake() override;
};

} // namespace Modules::App
