#pragma once
// Shared pieces of the animation tests: a scene with a 60 fps loop driven by an AnimationDriver,
// controllers read from JSON text, and a component that records the clip events it receives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationDriver.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllerReader.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

namespace AnimTest {

inline constexpr double kFrame = 1.0 / 60.0;

struct World {
    World() : Scene(Manager.CreateScene("Main", 1)), FrameLoop(Manager, Config()), Driver(FrameLoop) {}

    static Engine::ClockConfig Config() {
        Engine::ClockConfig config;
        config.FrameTime = kFrame;
        config.FixedDeltaTime = 1.0; // keep fixed steps out of the way
        return config;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }
    Engine::Animator& MakeAnimator(std::shared_ptr<Engine::AnimatorController> controller,
                                   const std::string& name = "Enemy") {
        Engine::Animator& animator = Manager.CreateObject(name).AddComponent<Engine::Animator>();
        animator.Controller = std::move(controller);
        return animator;
    }

    Engine::SceneManager Manager;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
    Engine::AnimationDriver Driver; // declared last: goes before the loop it is hooked into
};

// A controller read from `json`; a test failure (and nullptr) when the text has errors.
inline std::shared_ptr<Engine::AnimatorController> Controller(const std::string& json) {
    Engine::ContentErrors errors;
    auto definition = Engine::ParseAnimatorController(json, "anim/test.json", errors);
    if (!definition) {
        ADD_FAILURE() << "controller refused:\n" << errors.Format();
        return nullptr;
    }
    return std::make_shared<Engine::AnimatorController>(std::move(*definition));
}

// Records "method@frame" for each clip event it receives.
class EventReceiver : public Engine::Component {
public:
    struct Call {
        std::string Method;
        int Frame;
    };
    std::vector<Call> Calls;
    // Runs after each call is recorded (with the method's name).
    std::function<void(const std::string&)> Then;

    // Frames at which `method` was received, in order.
    std::vector<int> FramesOf(const std::string& method) const {
        std::vector<int> frames;
        for (const Call& call : Calls) {
            if (call.Method == method) frames.push_back(call.Frame);
        }
        return frames;
    }

protected:
    void DeclareMethods(Engine::MethodTable& table) override {
        for (const char* method : {"OnStart", "OnMiddle", "OnEnd", "OnAttack"}) {
            table.Add(method, [method](Engine::Component& c) {
                auto& self = static_cast<EventReceiver&>(c);
                self.Calls.push_back({method, Engine::Time::FrameCount()});
                if (self.Then) self.Then(method);
            });
        }
    }
};

} // namespace AnimTest
