/*
 * Tests groups of ECS systems: the order in which members run, how groups nest, and how shared
 * objects reach the systems that ask for them. Recorder systems write what happens to a Trace
 * owned by the test, and Raiser produces the Signal entities they count. Consumer asks for
 * injected objects and turns them into one number in Init, so injection has to be complete before
 * Init is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Systems.h"

namespace {

// Has no data: its presence on an entity is the message. Raiser adds it and the DelHere step takes
// it away.
struct Signal {};
struct Marker {
    int V;
};
struct Config {
    int Value;
};
struct Other {
    int Value;
};

using Trace = std::vector<std::string>;

// Records its Init, Run and Destroy calls and what it saw of Signal.
class Recorder final : public Ecs::IInitSystem, public Ecs::IRunSystem, public Ecs::IDestroySystem {
public:
    // Keeps a reference to the trace, so the Trace must outlive the system. The tests declare it
    // before the Systems object for that reason.
    Recorder(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    // Calls on the injector chain, one for each member to be filled.
    void Inject(Ecs::Injector& in) { in(_world)(_signals); }
    void Init(Ecs::Systems&) override { _trace.push_back("init " + _name); }
    void Run(Ecs::Systems&) override {
        _trace.push_back("run " + _name + " sees " + std::to_string(_signals.Count()));
    }
    void Destroy(Ecs::Systems&) override { _trace.push_back("destroy " + _name); }

private:
    std::string _name;
    Trace& _trace;
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Signal>> _signals;
};

// Raises a Signal on a new entity every run.
class Raiser final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world); }
    // Signal is the entity's single component, so removing the signal also ends the entity and
    // nothing has to clean it up.
    void Run(Ecs::Systems&) override { _world->Get<Signal>(_world->NewEntity()); }

private:
    Ecs::World* _world = nullptr;
};

TEST(Systems, RunsMembersInOrderWithRemovalStepsAndNestedGroups) {
    Ecs::World world;
    Trace trace;
    Ecs::Systems root(world, "root");
    root.Add<Recorder>("first", trace);
    auto inner = std::make_unique<Ecs::Systems>(world, "inner");
    inner->Add<Raiser>();
    inner->Add<Recorder>("inner", trace);
    // The group takes one place in root's order, so its members run between "first" and
    // "beforeRemoval".
    root.Add(std::move(inner));
    root.Add<Recorder>("beforeRemoval", trace);
    // Removal is a step with its own place in the order: the recorder before it still sees the
    // signal, the one after it doesn't. "first" runs ahead of Raiser and must see 0 in the second
    // run too, which shows that nothing is left over from the first.
    root.DelHere<Signal>();
    root.Add<Recorder>("afterRemoval", trace);

    root.Init();
    EXPECT_EQ(trace, (Trace{"init first", "init inner", "init beforeRemoval", "init afterRemoval"}));
    trace.clear();
    root.Run();
    root.Run();
    EXPECT_EQ(trace, (Trace{"run first sees 0", "run inner sees 1", "run beforeRemoval sees 1",
                            "run afterRemoval sees 0", "run first sees 0", "run inner sees 1",
                            "run beforeRemoval sees 1", "run afterRemoval sees 0"}));
    EXPECT_EQ(world.GetEntitiesCount(), 0) << "signal entities cease to exist with their signal";
    // The indexes count root's direct members from 0: "first", the inner group, "beforeRemoval",
    // the removal step. The nested group fills one entry, whatever it contains.
    EXPECT_EQ(root.Describe()[1], "group inner");
    EXPECT_NE(root.Describe()[3].find("DelHere"), std::string::npos);

    trace.clear();
    root.Destroy();
    // A second call must add nothing to the trace. The members are destroyed in the order they
    // were added, not in reverse.
    root.Destroy();
    EXPECT_EQ(trace, (Trace{"destroy first", "destroy inner", "destroy beforeRemoval", "destroy afterRemoval"}));
}

TEST(Systems, InitRunsOnce) {
    Ecs::World world;
    Trace trace;
    Ecs::Systems root(world);
    root.Add<Recorder>("a", trace);
    root.Init();
    root.Init();
    EXPECT_EQ(trace, Trace{"init a"});
}

// Takes a shared object in every supported form.
class Consumer final : public Ecs::IInitSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_config)(_other)(_markers)(_pool); }
    // Packs both values into one number so a test can see which objects arrived: Config 1 and
    // Other 7 give 107.
    void Init(Ecs::Systems&) override { Seen = _config->Value * 100 + _other->Value; }
    int Seen = 0;
    Ecs::World* _world = nullptr;
    Ecs::Shared<Config> _config;
    Other* _other = nullptr;
    Ecs::FilterInject<Ecs::Inc<Marker>> _markers;
    Ecs::Pool<Marker>* _pool = nullptr;
};

TEST(Systems, InjectionReachesNestedGroupsAndInnerObjectsWin) {
    Ecs::World world;
    Config outerConfig{1};
    Config innerConfig{2};
    Ecs::Systems root(world, "root");
    auto inner = std::make_unique<Ecs::Systems>(world, "inner");
    auto deeper = std::make_unique<Ecs::Systems>(world, "deeper");
    // The reference stays good while the groups are handed over, because moving a unique_ptr
    // leaves the object it points to in place.
    Consumer& deep = deeper->Add<Consumer>();
    inner->Add(std::move(deeper));
    Consumer& mid = inner->Add<Consumer>();
    // Applies to the inner group and what is nested in it. mid and deep therefore get Config 2,
    // while top gets root's Config 1. Other is not given here, so they take it from root.
    inner->Inject(innerConfig);
    root.Add(std::move(inner));
    Consumer& top = root.Add<Consumer>();
    root.Inject(outerConfig);
    root.Inject(std::make_shared<Other>(Other{7})); // injected after nesting: still seen
    root.Init();
    EXPECT_EQ(top.Seen, 107);
    EXPECT_EQ(mid.Seen, 207);
    EXPECT_EQ(deep.Seen, 207);
    EXPECT_EQ(deep._world, &world);
    // The injected pool must be the world's own, not a separate one, or components added through
    // the world would be missed.
    EXPECT_EQ(deep._pool, &world.GetPool<Marker>());
    const int e = world.NewEntity();
    world.Get<Marker>(e);
    EXPECT_EQ(deep._markers.Count(), 1);
    EXPECT_EQ(&deep._markers.GetPool<Marker>(), deep._pool);
}

TEST(Systems, MissingSharedObjectIsAClearErrorNamingTheType) {
    Ecs::World world;
    Ecs::Systems root(world, "GWGame");
    // Other is supplied, so Config is the missing object that the message has to name.
    root.Inject(std::make_shared<Other>(Other{1}));
    root.Add<Consumer>();
    try {
        root.Init();
        // Reached only if Init returns without throwing.
        FAIL() << "expected InjectError";
    } catch (const Ecs::InjectError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Config"), std::string::npos) << message;
        EXPECT_NE(message.find("Consumer"), std::string::npos) << message;
        EXPECT_NE(message.find("GWGame"), std::string::npos) << message;
    }
}

} // namespace
