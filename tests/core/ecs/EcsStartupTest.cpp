/*
 * Checks how EcsStartup builds a world and its system groups from a list of provider components,
 * runs them with the loop and tears them down. The startup is added to an inactive host, so its
 * lists are in place when enabling triggers the build. Each provider returns a group and may also
 * add to the end-of-frame group, while the watcher systems write what they see to a static trace.
 * Disabling drops the world and the groups; enabling again asks the providers anew and starts from
 * an empty world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ecs/EcsStartup.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Modules::Root::ECS::EcsStartup;
using Modules::Root::ECS::ISystemsProvider;

struct Ping {};

// The watchers are created inside the providers, so tests read their results through this shared
// list. Some tests clear it midway to look at one phase alone.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Counts its runs and what it sees of Ping, which the provider registers for end-of-frame removal.
class PingWatcher final : public Ecs::IInitSystem, public Ecs::IRunSystem {
public:
    explicit PingWatcher(std::string name) : _name(std::move(name)) {}
    // Run dereferences the world and the time service without a check, so these fields must be
    // filled before the first run.
    void Inject(Ecs::Injector& in) { in(_world)(_pings)(_time); }
    void Init(Ecs::Systems&) override { Trace().push_back("init " + _name); }
    void Run(Ecs::Systems&) override {
        // The count is taken before this system adds its own ping, so it covers only what ran
        // earlier in the frame. Time becomes a frame number by scaling and rounding: after two
        // frames of 1/60 second, 2.0 + 0.5 is cut to 2.
        Trace().push_back(_name + " sees " + std::to_string(_pings.Count()) + " at " +
                          std::to_string(static_cast<int>(_time->Time * 60.0f + 0.5f)));
        // The new entity carries nothing but Ping. Once Ping is removed, the entity is expected to
        // vanish too, which the entity count of 0 checks.
        _world->Get<Ping>(_world->NewEntity());
    }

private:
    std::string _name;
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Ping>> _pings;
    Modules::Utils::TimeService* _time = nullptr;
};

// A provider that is a scene component: one watcher, and Ping removed at the end of the frame.
class PingProvider final : public Engine::Component, public ISystemsProvider {
public:
    std::string Name = "pings";
    int Calls = 0;
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&) override {
        ++Calls;
        auto group = std::make_unique<Ecs::Systems>(world, Name);
        group->Add<PingWatcher>(Name);
        // Removal goes into the end-of-frame group and not into this one, so groups that run later
        // in the same frame still see the pings.
        endFrame.DelHere<Ping>();
        return group;
    }
};

// A component that is not a provider.
class Bystander final : public Engine::Component {};

struct EcsStartupTest : ::testing::Test {
    // Must stay the first member: Scene, Loop and Host are all created from it, and Host only
    // after the scene exists.
    Engine::SceneManager Manager;
    Engine::Scene& Scene = Manager.CreateScene("Game", 1);
    Engine::Loop Loop{Manager};
    Engine::SceneObject& Host = Manager.CreateObject("EcsStartup");

    // Adds an EcsStartup to an inactive host so its lists can be set before OnEnable.
    EcsStartup& MakeStartup(std::vector<Engine::AnyRef<Engine::Object>> frame,
                            std::vector<Engine::AnyRef<Engine::Object>> fixed = {}) {
        Host.SetActive(false);
        auto& startup = Host.AddComponent<EcsStartup>();
        startup._systemProviders = std::move(frame);
        startup._fixedUpdateSystemProviders = std::move(fixed);
        Host.SetActive(true);
        return startup;
    }
    void SetUp() override { Trace().clear(); }
};

TEST_F(EcsStartupTest, EmptyProviderListsGiveOnlyTimeSystemsAndEndFrameGroups) {
    EcsStartup& startup = MakeStartup({});
    ASSERT_NE(startup.GetSystems(), nullptr);
    // The time system comes first and the end-of-frame group last; provider groups would go
    // between them, so empty lists leave exactly two entries.
    const auto frame = startup.GetSystems()->Describe();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_NE(frame[0].find("FrameTimeSystem"), std::string::npos);
    EXPECT_EQ(frame[1], "group EndFrame");
    const auto fixed = startup.GetFixedUpdateSystems()->Describe();
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_NE(fixed[0].find("FixedTimeSystem"), std::string::npos);
    EXPECT_EQ(fixed[1], "group FixedUpdateEndFrame");
    EXPECT_EQ(startup.GetFixedUpdateSystems()->Name(), "FixedUpdateSystems");
    for (int i = 0; i < 3; ++i) Loop.Tick();
    EXPECT_GT(startup.GetTimeService()->Time, 0.0f);
    // 0.02 seconds means 50 fixed steps a second, separate from the frame rate.
    EXPECT_FLOAT_EQ(startup.GetTimeService()->FixedDeltaTime, 0.02f);
}

TEST_F(EcsStartupTest, NonProvidersAreSkippedAndSignalsLiveUntilEndOfFrame) {
    auto& bystanderObject = Manager.CreateObject("Bystander");
    auto& bystander = bystanderObject.AddComponent<Bystander>();
    auto& providerObject = Manager.CreateObject("Providers");
    auto& first = providerObject.AddComponent<PingProvider>();
    // Names are set before MakeStartup, because the provider passes its name to the group and the
    // watcher while the startup is being built.
    first.Name = "first";
    auto& second = providerObject.AddComponent<PingProvider>();
    second.Name = "second";
    // The list holds a component that is no provider and an empty reference. Both have to be
    // passed over while the two real providers keep their order.
    EcsStartup& startup = MakeStartup({Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(&bystander)), Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(&first)),
                                       Engine::AnyRef<Engine::Object>(), Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(&second))});
    EXPECT_EQ(first.Calls, 1);
    EXPECT_EQ(second.Calls, 1);
    const auto frame = startup.GetSystems()->Describe();
    // The time system, two provider groups and the end-of-frame group make four, so the skipped
    // entries left nothing behind.
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[1], "group first");
    EXPECT_EQ(frame[2], "group second");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"init first", "init second"}));
    // Drops the init entries, so that the next comparison covers just the two frames.
    Trace().clear();
    Loop.Tick();
    Loop.Tick();
    // Each frame: the first group sees nothing yet, the second sees the first's ping; all gone after.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first sees 0 at 1", "second sees 1 at 1", "first sees 0 at 2",
                                                 "second sees 1 at 2"}));
    EXPECT_EQ(startup.GetWorld()->GetEntitiesCount(), 0);
}

TEST_F(EcsStartupTest, DisableThenDestroyTearsDownOnceAndReenableBuildsFreshWorld) {
    auto& providerObject = Manager.CreateObject("Providers");
    auto& provider = providerObject.AddComponent<PingProvider>();
    EcsStartup& startup = MakeStartup({Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(&provider))});
    Loop.Tick();
    Ecs::World* firstWorld = startup.GetWorld();
    ASSERT_NE(firstWorld, nullptr);

    // The effect has to be immediate: world and systems are checked as null without a tick in
    // between.
    startup.enabled = false;
    EXPECT_EQ(startup.GetWorld(), nullptr);
    EXPECT_EQ(startup.GetSystems(), nullptr);
    // Removes the entries from the first init and tick, so anything found after the next tick
    // would come from a group that still runs.
    Trace().clear();
    Loop.Tick();
    EXPECT_TRUE(Trace().empty()) << "no group runs after teardown";

    startup.enabled = true;
    // One call came from the first build and one from this one, so groups are requested again and
    // not reused.
    EXPECT_EQ(provider.Calls, 2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"init pings"})) << "one-time init runs again";
    ASSERT_NE(startup.GetWorld(), nullptr);
    EXPECT_EQ(startup.GetWorld()->GetEntitiesCount(), 0) << "nothing carries over";

    // Tears down by disabling first, so that destroying the host meets a startup whose world is
    // already gone.
    startup.enabled = false;
    Manager.Destroy(Host);
    Loop.Tick(); // destruction: second teardown finds nothing to do
    EXPECT_EQ(provider.Calls, 2);
}

// A provider whose system needs an object nobody injects.
class BrokenProvider final : public Engine::Component, public ISystemsProvider {
public:
    struct Missing {};
    class Needy final : public Ecs::IRunSystem {
    public:
        void Inject(Ecs::Injector& in) { in(_missing); }
        void Run(Ecs::Systems&) override {}
        Missing* _missing = nullptr;
    };
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&) override {
        auto group = std::make_unique<Ecs::Systems>(world, "broken");
        group->Add<Needy>();
        return group;
    }
};

TEST_F(EcsStartupTest, AssemblyFailureIsLoggedAndLeavesTheObjectIdle) {
    auto& providerObject = Manager.CreateObject("Providers");
    auto& provider = providerObject.AddComponent<BrokenProvider>();
    Engine::Log::ScopedCapture log;
    // The failure must not escape from activation. It goes to the log instead, and the startup is
    // left with neither a world nor systems.
    EcsStartup& startup = MakeStartup({Engine::AnyRef<Engine::Object>(Engine::Ref<Engine::Component>(&provider))});
    EXPECT_EQ(startup.GetSystems(), nullptr);
    EXPECT_EQ(startup.GetWorld(), nullptr);
    EXPECT_EQ(log.Count("Missing, which was not injected"), 1);
    // Ticks the idle object once, so that an update relying on the absent systems would show up
    // here.
    Loop.Tick();
}

} // namespace
