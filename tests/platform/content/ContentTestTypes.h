/*
 * Gives the content tests a small set of assets and components whose fields are filled from
 * authored data through a `ComponentRegistry`. `RegisterTestTypes` binds field names to members
 * along with defaults and limits, and `Registry` wraps it in one shared instance. Many members
 * start at values that differ from their registered defaults, so a test can tell a field that was
 * written from one that was skipped. `Awake` methods add to a shared event list, which lets tests
 * check the order of the lifecycle.
 */
#pragma once
// Component and asset types for the content tests, covering every kind of authored field, and the
// registry that lists them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/References.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"

namespace ContentTest {

// Lifecycle events of the test components, in order ("Awake Mover@Enemy").
inline std::vector<std::string>& Events() {
    // One list for the whole test program, shared by every source file that includes this header.
    // Entries stay until someone clears them, so a test that compares the full list must start by
    // emptying it.
    static std::vector<std::string> events;
    return events;
}

// Implemented by both an asset type and a component type (lists of systems providers).
class IProvider {
public:
    // Virtual, so that deleting an implementer through this interface runs the right destructor.
    virtual ~IProvider() = default;
    virtual std::string ProviderName() const = 0;
};

enum class Armor { Light, Heavy };

// An asset that is also a provider. Its name starts with "Palette:", while the component version
// starts with "Component@", so a test can see which kind a mixed list led to.
class Palette : public Engine::Asset, public IProvider {
public:
    glm::vec4 _main{0.0f};
    // Points to another asset of the same type, so palettes can form a chain.
    std::shared_ptr<Palette> _next;
    std::string ProviderName() const override { return "Palette:" + GetAddress(); }
};

class GameConfig : public Engine::Asset {
public:
    // -1 lies outside the registered range of 0 to 1000 and differs from the default 5, so it can
    // only remain if the field was not written.
    int _coins = -1;
    std::shared_ptr<Palette> _palette;
    Engine::TemplateRef _enemy;
    GameConfig() { ++Made; }
    // Counts default constructions over the whole run and is not reset here. Compare the
    // difference before and after a load to see whether a config was built again or shared.
    static inline int Made = 0;
};

class Health : public Engine::Component {
public:
    // As with the other members here, the start value differs from the registered default: -1
    // against 100, and `Heavy` against `Light` for the armor.
    int _maxHealth = -1;
    float _regen = -1.0f;
    std::string _label;
    Armor _armor = Armor::Heavy;

protected:
    // `BossHealth` doesn't override this, so its objects also log "Awake Health@".
    void Awake() override { Events().push_back("Awake Health@" + GetSceneObject().GetName()); }
};

// Gets the fields of Health through FieldsOf.
class BossHealth : public Health {
public:
    // Starts outside the registered range of 1 to 5; the default is 2.
    int _phases = 0;
};

// Carries most of the field kinds in one component: vectors, a rotation, a color, a custom format,
// and single and list references to objects, components, assets and templates.
class Mover : public Engine::Component {
public:
    float _speed = -1.0f;
    glm::vec2 _size{-1.0f};
    glm::vec3 _offset{-1.0f};
    // All zeros is not a valid rotation, so it can't be mistaken for a rotation that was loaded.
    glm::quat _heading{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 _tint{-1.0f};
    glm::vec2 _range{-1.0f};
    Engine::Ref<Engine::SceneObject> _target;
    std::vector<Engine::Ref<Engine::SceneObject>> _waypoints;
    Engine::Ref<Health> _health;
    std::vector<Engine::Ref<Health>> _allies;
    std::shared_ptr<GameConfig> _config;
    Engine::TemplateRef _projectile;

    // What Awake saw: references are stored before any Awake runs.
    bool TargetSetAtAwake = false;

protected:
    void Awake() override {
        // Recorded at this moment because a look at `_target` after the build couldn't tell
        // whether it was set before or after `Awake`.
        TargetSetAtAwake = _target.IsAlive();
        Events().push_back("Awake Mover@" + GetSceneObject().GetName());
    }
};

class ProviderComponent : public Engine::Component, public IProvider {
public:
    std::string ProviderName() const override { return "Component@" + GetSceneObject().GetName(); }
};

class Spawner : public Engine::Component {
public:
    std::vector<Engine::TemplateRef> _prefabs;
    // Each entry may lead to an asset or a component, as long as it implements `IProvider`.
    std::vector<Engine::AnyRef<IProvider>> _providers;
};

// Keeps its object across scene loads.
class Persistent : public Engine::Component {
protected:
    void Awake() override { Engine::DontDestroyOnLoad(GetSceneObject()); }
};

// "min..max" as a vec2: the custom reader hook at work.
inline std::optional<glm::vec2> ReadRange(const Engine::ValueReader& value) {
    // `String` has already reported a value of the wrong kind, so the early return adds no second
    // error.
    const std::optional<std::string> text = value.String();
    if (!text) return std::nullopt;
    // Looks for two dots in a row, so decimal points don't split the text: "1.5..3" splits at
    // index 3 into "1.5" and "3" and gives (1.5, 3).
    const std::size_t dots = text->find("..");
    // `std::stof` throws when it finds no number, as for the empty left side of "..3", or when the
    // number is out of range. Catching that sends those inputs to the same error as text without
    // dots.
    try {
        if (dots != std::string::npos)
            return glm::vec2(std::stof(text->substr(0, dots)), std::stof(text->substr(dots + 2)));
    } catch (...) {
    }
    value.Error("expected a range \"min..max\", got \"" + *text + "\"");
    return std::nullopt;
}

// Binds each authored name to a member. Numeric fields take the default, then the lower and upper
// bound; a missing field gets that default instead of the member's initializer.
inline void RegisterTestTypes(Engine::ComponentRegistry& reg) {
    reg.Asset<Palette>("Palette").Color("_main", &Palette::_main).AssetRef("_next", &Palette::_next);
    reg.Asset<GameConfig>("GameConfig")
        .Int("_coins", &GameConfig::_coins, 5, 0, 1000)
        .AssetRef("_palette", &GameConfig::_palette)
        .Template("_enemy", &GameConfig::_enemy);
    reg.Component<Health>("Health")
        .Int("_maxHealth", &Health::_maxHealth, 100, 1, 1000)
        .Float("_regen", &Health::_regen, 0.5f, 0.0f, 10.0f)
        .String("_label", &Health::_label, "unit")
        .Enum("_armor", &Health::_armor, {{"Light", Armor::Light}, {"Heavy", Armor::Heavy}}, Armor::Light);
    // `FieldsOf` takes over the fields registered for `Health` just above, so those names,
    // defaults and limits are kept in one place.
    reg.Component<BossHealth>("BossHealth").FieldsOf<Health>().Int("_phases", &BossHealth::_phases, 2, 1, 5);
    reg.Component<Mover>("Mover")
        .Float("_speed", &Mover::_speed, 2.0f)
        .Vec2("_size", &Mover::_size, glm::vec2(1.0f, 2.0f))
        .Vec3("_offset", &Mover::_offset)
        .Rotation("_heading", &Mover::_heading)
        .Color("_tint", &Mover::_tint)
        .Custom<glm::vec2>("_range", &Mover::_range, "a range \"min..max\"", ReadRange, glm::vec2(0.0f, 1.0f))
        .ObjectRef("_target", &Mover::_target)
        .ObjectList("_waypoints", &Mover::_waypoints)
        .ComponentRef("_health", &Mover::_health)
        .ComponentList("_allies", &Mover::_allies)
        .AssetRef("_config", &Mover::_config)
        .Template("_projectile", &Mover::_projectile);
    reg.Component<ProviderComponent>("ProviderComponent");
    reg.Component<Spawner>("Spawner")
        .TemplateList("_prefabs", &Spawner::_prefabs)
        .Required()
        .AnyList("_providers", &Spawner::_providers);
    reg.Component<Persistent>("Persistent");
}

// A registry with every test type, built once.
inline const Engine::ComponentRegistry& Registry() {
    // Built on first use and never deleted, so references to it stay valid even while other static
    // objects are destroyed at exit.
    static const Engine::ComponentRegistry* registry = [] {
        auto* made = new Engine::ComponentRegistry();
        RegisterTestTypes(*made);
        return made;
    }();
    return *registry;
}

// The sample content folder of these tests.
inline std::string SampleRoot() {
    // `RAMPART_SOURCE_DIR` has to be defined by the build as a string; this header gives no
    // fallback.
    return std::string(RAMPART_SOURCE_DIR) + "/tests/platform/content/data/sample";
}

} // namespace ContentTest
