/*
 * Schedules the game scene by a delayed call made by method name, and applies the frame pacing
 * settings as soon as FPSLocker awakes.
 */
#include "core/app/AppStartup.h"

#include "core/app/SceneLoading.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Application.h"

namespace Modules::App {

void AppStartup::Start() {
    _loadStarted = false;
    InitCallback();
}

void AppStartup::InitCallback() {
    if (_loadStarted) return;
    // The string must match the name added in DeclareMethods, which ties it to the member
    // function.
    Invoke("LoadGame", 0.89f);
    _loadStarted = true;
}

void AppStartup::LoadGame() { LoadBuildScene(1); }

void AppStartup::DeclareMethods(Engine::MethodTable& table) {
    // Keeps the methods declared by the base class in the table.
    AMonoInstaller::DeclareMethods(table);
    table.Add("LoadGame", &AppStartup::LoadGame);
}

void FPSLocker::Awake() {
    Engine::Application::SetVSyncCount(0);
    Engine::Application::SetTargetFrameRate(_targetFPS);
    GetManager().Destroy(*this);
}

} // namespace Modules::App
