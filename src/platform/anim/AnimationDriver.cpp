/*
 * Steps the active animators, then the active particle systems, by the frame's delta time through
 * a loop hook held for the driver's lifetime.
 */
#include "platform/anim/AnimationDriver.h"

#include "platform/anim/ActiveList.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

namespace Engine {

AnimationDriver::AnimationDriver(Loop& loop) : _loop(loop) {
    _hook = _loop.AddHook(LoopPhase::Animators, "AnimationDriver", [this] { Advance(Time::DeltaTime()); });
}

AnimationDriver::~AnimationDriver() {
    // The hook captures this, so it must not outlive the driver; the loop in turn has to outlive
    // both.
    _loop.RemoveHook(_hook);
}

void AnimationDriver::Advance(float deltaTime) {
    // The active lists are shared by the whole process, so components of other scene managers are
    // skipped; otherwise two loops would each step them all.
    SceneManager* scenes = &_loop.GetScenes();
    Detail::ActiveList<Animator>::Instance().ForEach([&](Animator& animator) {
        if (&animator.GetManager() == scenes) animator.Advance(deltaTime);
    });
    Detail::ActiveList<ParticleSystem>::Instance().ForEach([&](ParticleSystem& system) {
        if (&system.GetManager() == scenes) system.Simulate(deltaTime);
    });
}

} // namespace Engine
