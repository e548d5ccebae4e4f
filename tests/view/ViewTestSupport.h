#pragma once
// Shared pieces of the view tests: a scene with a frame loop (one fixed step per frame) and a world,
// and a hook that runs an action inside the Update phase of a chosen frame.
#include <functional>
#include <string>

#include "platform/ecs/World.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace ViewTest {

inline Engine::ClockConfig OneStepPerFrame() {
    Engine::ClockConfig config;
    config.FrameTime = 0.02;
    config.FixedDeltaTime = 0.02;
    return config;
}

struct Stage {
    Stage() { Manager.CreateScene("Main", 1); }

    Engine::SceneObject& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return Manager.CreateObject(name, parent);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame.Tick();
    }
    // Runs `action` from the Update phase of the next frame, then ticks that frame to its end.
    void TickWithUpdate(std::function<void()> action) {
        const int id = Frame.AddHook(Engine::LoopPhase::Update, "test action", std::move(action));
        Frame.Tick();
        Frame.RemoveHook(id);
    }

    Engine::SceneManager Manager;
    Engine::Loop Frame{Manager, OneStepPerFrame()};
    Ecs::World World;
};

} // namespace ViewTest
