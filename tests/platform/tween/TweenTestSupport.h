#pragma once
// Shared pieces of the tween tests: a scene with a loop and a tween manager hooked into it, a fading
// component, and vector comparison helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/AlphaTarget.h"
#include "platform/tween/TweenManager.h"

namespace TweenTest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A manager, a scene and a loop at 60 frames per second; the tween manager is hooked into the loop.
struct World {
    World() : Scene(Manager.CreateScene("Main", 1)), FrameLoop(Manager, Config()), Tweens(FrameLoop) {}

    static Engine::ClockConfig Config() {
        Engine::ClockConfig config;
        config.FrameTime = 1.0 / 60.0;
        config.FixedDeltaTime = 1.0; // keep fixed steps out of the way
        return config;
    }

    Engine::Transform& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        Engine::SceneObject& object = Manager.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.GetTransform();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }

    Engine::SceneManager Manager;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
    Engine::TweenManager Tweens; // declared last: goes before the loop it is hooked into
};

// A component with an alpha, standing in for UI images and texts.
class Fader : public Engine::Component, public Engine::IAlphaTarget {
public:
    float GetAlpha() const override { return Alpha; }
    void SetAlpha(float alpha) override {
        Alpha = alpha;
        ++Writes;
    }
    float Alpha = 1.0f;
    int Writes = 0;
};

// Counts the callbacks of one tween.
struct Calls {
    int Complete = 0;
    int StepComplete = 0;
    int Update = 0;
    int Kill = 0;
    Engine::Tween& Watch(Engine::Tween& tween) {
        return tween.OnComplete([this] { ++Complete; })
            .OnStepComplete([this] { ++StepComplete; })
            .OnUpdate([this] { ++Update; })
            .OnKill([this] { ++Kill; });
    }
};

MATCHER_P2(NearVec, expected, tolerance, "") {
    return glm::length(glm::vec3(arg) - glm::vec3(expected)) <= tolerance;
}

// Angle in degrees between two rotations.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::normalize(a) * glm::inverse(glm::normalize(b));
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

} // namespace TweenTest

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace glm
