#pragma once
// Shared pieces of the physics tests: a scene with a loop that runs exactly one fixed step per frame
// and a physics world hooked into it, shape helpers, and a component that records contact callbacks.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace PhysicsTest {

// Records "<label>:<Enter|Exit|Collide>:<other object name>" for every contact callback.
class ContactLog : public Engine::Component {
public:
    ContactLog(std::vector<std::string>& log, std::string label) : _log(log), _label(std::move(label)) {}
    std::vector<Engine::Collision> Collisions;

    void OnTriggerEnter(Engine::Collider& other) override { Add("Enter", other); }
    void OnTriggerExit(Engine::Collider& other) override { Add("Exit", other); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Collisions.push_back(collision);
        Add("Collide", *collision.Collider);
    }

private:
    void Add(const char* what, const Engine::Collider& other) {
        _log.push_back(_label + ":" + what + ":" + other.GetSceneObject().GetName());
    }
    std::vector<std::string>& _log;
    std::string _label;
};

inline Engine::ClockConfig OneStepPerFrame() {
    Engine::ClockConfig config;
    config.FrameTime = 0.02;
    config.FixedDeltaTime = 0.02;
    return config;
}

struct World {
    World()
        : Scene(Manager.CreateScene("Main", 1)), FrameLoop(Manager, OneStepPerFrame()), Physics(FrameLoop) {}

    Engine::SceneObject& Make(const std::string& name, glm::vec3 position,
                              Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = Manager.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    Engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                             bool trigger = false) {
        auto& box = Make(name, position).AddComponent<Engine::BoxCollider>();
        box.Size = size;
        box.IsTrigger = trigger;
        return box;
    }
    Engine::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f,
                                   bool trigger = false) {
        auto& sphere = Make(name, position).AddComponent<Engine::SphereCollider>();
        sphere.Radius = radius;
        sphere.IsTrigger = trigger;
        return sphere;
    }
    // Adds a recorder labelled with the object's name (or `label`).
    ContactLog& Listen(Engine::SceneObject& object, std::string label = "") {
        return object.AddComponent<ContactLog>(Log, label.empty() ? object.GetName() : std::move(label));
    }
    ContactLog& Listen(Engine::Component& component, std::string label = "") {
        return Listen(component.GetSceneObject(), std::move(label));
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }
    // The log since the last call, then forgets it.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(Log);
        return taken;
    }

    std::vector<std::string> Log;
    Engine::SceneManager Manager;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
    Engine::PhysicsWorld Physics;
};

} // namespace PhysicsTest
