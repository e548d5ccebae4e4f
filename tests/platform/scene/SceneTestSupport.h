#pragma once
// Shared pieces of the scene tests: an event log, a component that records its callbacks (and can run
// an action inside any of them), and a small world (manager, scene, loop) to drive frames.
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace SceneTest {

struct EventLog {
    std::vector<std::string> Events;
    void Add(std::string event) { Events.push_back(std::move(event)); }
    // The events since the last Take, space separated, then forgets them.
    std::string Take() {
        std::ostringstream out;
        for (std::size_t i = 0; i < Events.size(); ++i) out << (i ? " " : "") << Events[i];
        Events.clear();
        return out.str();
    }
};

enum class Callback { Awake, OnEnable, Start, Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy };

// Records "<label>.<Callback>" for each lifecycle callback; Do[callback] runs after recording.
class Recorder : public Engine::Component {
public:
    Recorder(EventLog& log, std::string label, bool startEnabled = true)
        : _log(log), _label(std::move(label)) {
        enabled = startEnabled;
    }
    std::map<Callback, std::function<void(Recorder&)>> Do;
    bool RecordFrames = true; // Update / FixedUpdate / LateUpdate
    const std::string& Label() const { return _label; }

protected:
    void Awake() override { Record(Callback::Awake, "Awake"); }
    void OnEnable() override { Record(Callback::OnEnable, "OnEnable"); }
    void Start() override { Record(Callback::Start, "Start"); }
    void Update() override { Record(Callback::Update, "Update"); }
    void FixedUpdate() override { Record(Callback::FixedUpdate, "FixedUpdate"); }
    void LateUpdate() override { Record(Callback::LateUpdate, "LateUpdate"); }
    void OnDisable() override { Record(Callback::OnDisable, "OnDisable"); }
    void OnDestroy() override { Record(Callback::OnDestroy, "OnDestroy"); }

private:
    void Record(Callback callback, const char* name) {
        const bool frame = callback == Callback::Update || callback == Callback::FixedUpdate ||
                           callback == Callback::LateUpdate;
        if (!frame || RecordFrames) _log.Add(_label + "." + name);
        auto it = Do.find(callback);
        if (it != Do.end() && it->second) it->second(*this);
    }
    EventLog& _log;
    std::string _label;
};

// A manager with one scene and a loop. The default fixed step (1 s) keeps fixed steps out of the way.
struct World {
    explicit World(Engine::ClockConfig config = SlowFixedSteps())
        : Scene(Manager.CreateScene("Main", 1)), FrameLoop(Manager, config) {}

    static Engine::ClockConfig SlowFixedSteps() {
        Engine::ClockConfig config;
        config.FixedDeltaTime = 1.0;
        return config;
    }

    Engine::SceneObject& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        return Manager.CreateObject(name, parent);
    }
    Recorder& Record(Engine::SceneObject& object, const std::string& label, bool startEnabled = true) {
        return object.AddComponent<Recorder>(Log, label, startEnabled);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop.Tick();
    }

    EventLog Log;
    Engine::SceneManager Manager;
    Engine::Scene& Scene;
    Engine::Loop FrameLoop;
};

} // namespace SceneTest
