/*
 * Points the camera by raising SwitchCameraSignal on new entities. Run first handles a spawned
 * level: it creates a follow object if the filter finds none, then may target the archer. It then
 * handles a state entry by targeting the follow object, so in a frame with both that request is
 * raised last.
 */
#include "game/level/CameraInit.h"

#include "camera/Components.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace Modules::RP {

namespace {

// The scene manager of the first live bound object of `filter`, or nullptr.
template <class F> Engine::SceneManager* ManagerOf(F& filter) {
    for (int entity : filter)
        if (Engine::SceneObject* object = filter.template Get<ViewHub::SceneView>(entity).SceneObject.Get())
            return &object->GetManager();
    return nullptr;
}

void FollowWithCamera(Ecs::World& world, const Engine::Ref<Engine::Transform>& target) {
    auto& signal = world.Add<CameraUtils::SwitchCameraSignal>(world.NewEntity());
    signal.LookAt = nullptr;
    signal.Follow = target;
    signal.CameraId = 0;
}

} // namespace

bool CameraInit::CreateCameraFollow() {
    Engine::SceneManager* manager = ManagerOf(_levelObjects);
    if (!manager) manager = ManagerOf(_players);
    if (!manager) {
        Engine::Log::Warning("CameraInit: the spawned level has no bound scene object; no \"Camera Follow\" "
                             "object was created");
        return false;
    }
    Engine::SceneObject& object = manager->CreateObject("Camera Follow");
    object.GetTransform().SetPosition(glm::vec3(0.0f));
    const int entity = _world->NewEntity();
    _world->Add<Level::Components::CameraFollowTag>(entity);
    // The _follows filter needs both the tag and SceneView; without the view the object would not
    // be found and another would be created for the next level.
    auto& view = _world->Add<ViewHub::SceneView>(entity);
    view.SceneObject = object;
    view.Transform = object.GetTransform();
    return true;
}

void CameraInit::Run(Ecs::Systems&) {
    if (_spawned.Count() != 0) {
        if (_follows.Count() == 0) CreateCameraFollow();
        // With SkipTTSTag present, wave 1 still targets the archer and wave 2 does not.
        if (_skipTTS.Count() == 0 || _config->GetWorldWaveNumber() == 1)
            for (int player : _players)
                FollowWithCamera(*_world, _players.Get<ViewHub::SceneView>(player).Transform);
    }
    if (_entered.Count() != 0)
        for (int follow : _follows)
            FollowWithCamera(*_world, _follows.Get<ViewHub::SceneView>(follow).Transform);
}

} // namespace Modules::RP
