// The physics bridge inside a running frame: a loop with one fixed step per frame and a physics world,
// an EcsStartup whose frame group holds UPhysicsProvider (loaded from content) and a probe that
// records which contact signals the frame's systems see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ecs/EcsStartup.h"
#include "physicsbridge/CollisionListener.h"
#include "physicsbridge/Components.h"
#include "physicsbridge/Registration.h"
#include "physicsbridge/RigidbodyRef.h"
#include "physicsbridge/TriggerListener.h"
#include "physicsbridge/UPhysicsProvider.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/TempContentRoot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/services/Log.h"
#include "view/EntityRef.h"
#include "view/Registration.h"
#include "view/ViewElement.h"
#include "view/ViewTemplate.h"

namespace {

using Modules::Root::ECS::EcsStartup;
using Modules::Root::ECS::ISystemsProvider;
using Modules::UPhysics::Collidied;
using Modules::UPhysics::CollisionListener;
using Modules::UPhysics::RigidbodyComponent;
using Modules::UPhysics::RigidbodyRef;
using Modules::UPhysics::Triggered;
using Modules::UPhysics::TriggerListener;
using Modules::ViewHub::EntityRef;
using Modules::ViewHub::ViewElement;
using Strings = std::vector<std::string>;

// Prints id and generation, so slot 3 in generation 1 reads "3/1" and a recycled slot never
// compares equal to the entity that held it before. The null entity has no such pair and prints as
// "null".
std::string Describe(const Ecs::PackedEntity& e) {
    return e.IsNull() ? "null" : std::to_string(e.Id) + "/" + std::to_string(e.Gen);
}

// Writes one line per signal the frame's systems see: "<frame>: Triggered <entity> by <collider> of <other>".
class SignalProbe final : public Ecs::IRunSystem {
public:
    // Keeps a reference, not a copy: the strings must outlive the system, and emptying them from
    // outside is how a test separates one batch of lines from the next.
    explicit SignalProbe(Strings& log) : _log(log) {}
    void Inject(Ecs::Injector& in) { in(_world)(_triggered)(_collided); }
    // Within a frame the trigger lines come before the collision lines, whatever order the
    // contacts had. Each filter visits an entity once, so an entity hit twice in one step still
    // gives a single line.
    void Run(Ecs::Systems&) override {
        const std::string frame = std::to_string(Engine::Time::FrameCount()) + ": ";
        for (int e : _triggered) {
            const Triggered& t = _triggered.Get<Triggered>(e);
            // The signal holds a reference that is resolved here and may give null; the line then
            // shows "?" in place of the object's name.
            const Engine::Collider* collider = t.Collider.Get();
            _log.push_back(frame + "Triggered " + Describe(_world->PackEntity(e)) + " by " +
                           (collider ? collider->GetSceneObject().GetName() : "?") + " of " +
                           Describe(t.Other));
        }
        for (int e : _collided) {
            const Collidied& c = _collided.Get<Collidied>(e);
            const Engine::Collider* collider = c.Collision.Collider.Get();
            _log.push_back(frame + "Collidied " + Describe(_world->PackEntity(e)) + " by " +
                           (collider ? collider->GetSceneObject().GetName() : "?") + " of " +
                           Describe(c.Other));
        }
    }

private:
    Strings& _log;
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<Triggered>> _triggered;
    Ecs::FilterInject<Ecs::Inc<Collidied>> _collided;
};

// Being both an asset and a systems provider lets it sit in the start-up object's provider list
// next to the real physics provider, without any content file.
class ProbeProvider final : public Engine::Asset, public ISystemsProvider {
public:
    explicit ProbeProvider(Strings& log) : _log(log) {}
    // Leaves the end-frame and main groups alone and puts the probe in a group of its own, which
    // the caller then owns.
    std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&) override {
        auto group = std::make_unique<Ecs::Systems>(world, "probe");
        group->Add<SignalProbe>(_log);
        return group;
    }

private:
    Strings& _log;
};

// Records the trigger contacts its object hears, in delivery order.
class EnterOrder final : public Engine::Component {
public:
    // Kept apart from the probe's log because the log shows one signal per entity, while this list
    // shows each contact delivered to the object.
    Strings Names;
    void OnTriggerEnter(Engine::Collider& other) override {
        Names.push_back(other.GetSceneObject().GetName());
    }
};

// Counts the collisions its object hears.
class CollisionCount final : public Engine::Component {
public:
    int Count = 0;
    void OnCollisionEnter(const Engine::Collision&) override { ++Count; }
};

// Frame time and fixed step are equal, so each tick runs 0.02 / 0.02 = 1 physics step. Tests rely
// on this when they expect a contact after exactly one tick.
Engine::ClockConfig OneStepPerFrame() {
    Engine::ClockConfig config;
    config.FrameTime = 0.02;
    config.FixedDeltaTime = 0.02;
    return config;
}

// Each test gets its own content folder, scene, physics world and running start-up object. A test
// moves objects, calls Tick, then compares Take with lines built from Describe and Frame. Signals
// travel from a physics step through a listener to an entity, where the probe reads them before
// the end-frame group removes them.
class Bridge : public ::testing::Test {
protected:
    Bridge() {
        Modules::ViewHub::RegisterViewTypes(Registry);
        Modules::UPhysics::RegisterUPhysicsTypes(Registry);
        // The view and bridge registrations are followed by the two physics types by hand, since
        // the crate template names them. The SphereCollider needs no entry: it is added only from
        // code.
        Registry.Component<Engine::Rigidbody>("Rigidbody");
        Registry.Component<Engine::BoxCollider>("BoxCollider");
        // The file name matters: the provider's group is later expected to be called "Physics",
        // after this asset.
        Root.Write("config/Physics.json", R"({"kind": "asset", "type": "UPhysicsProvider"})");
        // The view element lists the three bridge components so that spawning reaches them, and
        // "." points at the template's own root. The RigidbodyRef is likewise pointed at the
        // Rigidbody on that same object.
        Root.Write("templates/crate.json", R"({"kind": "template", "components": [
          {"type": "ViewElement", "_components": [{"object": ".", "type": "TriggerListener"},
                                                  {"object": ".", "type": "CollisionListener"},
                                                  {"object": ".", "type": "RigidbodyRef"}]},
          {"type": "Rigidbody"}, {"type": "BoxCollider"},
          {"type": "TriggerListener"}, {"type": "CollisionListener"}, {"type": "RigidbodyRef", "_rb": {"object": "."}}]})");
        Content = std::make_unique<Engine::ContentDatabase>(Root.Root(), Registry);
        Engine::ContentErrors errors;
        // A fatal assertion cannot be used in a constructor, so a failed load is reported here and
        // construction carries on.
        Provider = Content->LoadAsset<Modules::UPhysics::UPhysicsProvider>("config/Physics", errors);
        EXPECT_NE(Provider, nullptr) << errors.Format();

        Manager.CreateScene("Game", 1);
        Engine::SceneObject& host = Manager.CreateObject("EcsStartup");
        // The host stays inactive until the provider list is filled, so that activation finds both
        // providers. Activating it earlier would start it with an empty list.
        host.SetActive(false);
        Startup = &host.AddComponent<EcsStartup>();
        Startup->_systemProviders = {Engine::AnyRef<Engine::Object>(Provider),
                                     Engine::AnyRef<Engine::Object>(std::make_shared<ProbeProvider>(Seen))};
        host.SetActive(true);
        Physics.GetSettings().SetGravity({0.0f, -9.81f, 0.0f});
    }
    // The body of a destructor runs before members are destroyed, so the start-up object is
    // switched off while the loop, the physics world and the scene manager still exist.
    ~Bridge() override { Startup->GetSceneObject().SetActive(false); }

    Ecs::World& World() { return *Startup->GetWorld(); }
    // A live entity with a marker, so it can be bound without a scene object.
    int NewEntity() {
        const int e = World().NewEntity();
        World().Get<EntityRefMarker>(e);
        return e;
    }
    // An object with a static trigger box and a TriggerListener listed on its ViewElement.
    Engine::SceneObject& Gate(bool spawn) {
        Engine::SceneObject& gate = Manager.CreateObject("Gate");
        gate.AddComponent<Engine::BoxCollider>().IsTrigger = true;
        auto& listener = gate.AddComponent<TriggerListener>();
        auto& element = gate.AddComponent<ViewElement>();
        // Spawn hands the entity to the components in this list. With spawn false the listener
        // hears contacts but has no entity to put a signal on.
        element._components = {&listener};
        if (spawn) element.Spawn(World().NewEntity(), World());
        return gate;
    }
    // A kinematic sphere, far away until moved.
    Engine::SceneObject& Visitor(const std::string& name, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& visitor = Manager.CreateObject(name, parent);
        // The gate stands at the origin, so a visitor starts 50 units above it and touches nothing
        // until a test moves it in.
        visitor.GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
        visitor.AddComponent<Engine::SphereCollider>().Radius = 0.25f;
        // A kinematic body ignores gravity and stays where the test puts it, so contacts begin and
        // end only through SetPosition.
        visitor.AddComponent<Engine::Rigidbody>().IsKinematic = true;
        return visitor;
    }
    // Ties the object to a new entity without spawning a view, which is all that the lookup of the
    // other party needs.
    Ecs::PackedEntity Bind(Engine::SceneObject& object) {
        const int e = NewEntity();
        object.AddComponent<EntityRef>().Entity = World().PackEntity(e);
        return World().PackEntity(e);
    }
    // The component is dereferenced unchecked, so the object must already carry an EntityRef, as
    // it does after Bind or Gate(true).
    Ecs::PackedEntity EntityOf(Engine::SceneObject& object) {
        return object.GetComponent<EntityRef>()->Entity;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Loop.Tick();
    }
    // Builds the same prefix as the probe. It reads the current count, so it must be called after
    // the tick whose lines are being compared and before the next one.
    std::string Frame() const { return std::to_string(Engine::Time::FrameCount()) + ": "; }
    // Swapping empties the log in place, so the probe's reference stays valid, and a second call
    // without a tick between returns nothing.
    Strings Take() {
        Strings taken;
        taken.swap(Seen);
        return taken;
    }

    struct EntityRefMarker {
        int Unused = 0;
    };

    TempContentRoot Root;
    Engine::ComponentRegistry Registry;
    std::unique_ptr<Engine::ContentDatabase> Content;
    std::shared_ptr<Modules::UPhysics::UPhysicsProvider> Provider;
    // Declared before the scene manager and therefore destroyed after it, because the probe and
    // its provider hold references to this list.
    Strings Seen;
    Engine::SceneManager Manager;
    // The loop is built on the manager and the physics world on the loop, so these three must keep
    // their order of declaration.
    Engine::Loop Loop{Manager, OneStepPerFrame()};
    Engine::PhysicsWorld Physics{Loop};
    EcsStartup* Startup = nullptr;
};

// Calls the provider directly with a world and groups of its own, so nothing from the fixture's
// running start-up object mixes into the descriptions. The provider's own group is empty: its work
// is the two removals it adds to the end-frame group.
TEST_F(Bridge, ProviderRegistersCollidiedThenTriggeredAndReturnsAnEmptyGroupNamedAfterTheAsset) {
    Ecs::World world;
    Ecs::Systems endFrame(world, "EndFrame");
    Ecs::Systems main(world);
    auto group = Provider->GetSystems(world, endFrame, main);
    EXPECT_EQ(group->Name(), "Physics");
    EXPECT_TRUE(group->Describe().empty());
    EXPECT_EQ(endFrame.Describe(),
              (Strings{"DelHere " + Ecs::TypeName<Collidied>(), "DelHere " + Ecs::TypeName<Triggered>()}));
}

TEST_F(Bridge, ListenersAndRigidbodyRefFromContentBindToTheSpawnedEntity) {
    // The fixture leaves the database without a scene manager; this test sets one for loading and
    // allocating the template.
    Content->SetSceneManager(&Manager);
    auto crate = Content->LoadTemplate("templates/crate");
    ASSERT_NE(crate, nullptr);
    const int entity = World().NewEntity();
    Engine::SceneObject* root = Modules::ViewHub::ViewTemplate(Engine::TemplateRef(crate, "templates/crate"))
                                    .Allocate(entity, World());
    // The database is declared before the manager and so outlives it. Detaching here keeps it from
    // holding a pointer to a destroyed manager.
    Content->SetSceneManager(nullptr);
    ASSERT_NE(root, nullptr);
    const Ecs::PackedEntity packed = World().PackEntity(entity);
    EXPECT_EQ(root->GetComponent<TriggerListener>()->Entity, packed);
    EXPECT_EQ(root->GetComponent<CollisionListener>()->Entity, packed);
    EXPECT_EQ(World().Get<RigidbodyComponent>(entity).Rigidbody.Get(),
              root->GetComponent<Engine::Rigidbody>());
}

// Which entity a trigger contact names as the other party, by where EntityRef sits.
TEST_F(Bridge, TriggeredNamesTheNearestBoundEntityOfTheOtherColliderOrTheNullEntity) {
    // One gate serves all the cases, so the receiving entity stays the same and only the visitor's
    // place in the hierarchy changes.
    Engine::SceneObject& gate = Gate(true);
    const std::string self = Describe(EntityOf(gate));

    Engine::SceneObject& own = Visitor("Own");
    const std::string ownEntity = Describe(Bind(own));
    // Knight and Squire are bound but have no collider, while Shield and Sword have a collider but
    // no binding. The search must climb from the collider: Shield finds Knight, and Sword stops at
    // Squire without going on to Knight.
    Engine::SceneObject& knight = Manager.CreateObject("Knight");
    const std::string knightEntity = Describe(Bind(knight));
    Engine::SceneObject& shield = Visitor("Shield", &knight);
    Engine::SceneObject& squire = Manager.CreateObject("Squire", &knight);
    const std::string squireEntity = Describe(Bind(squire));
    Engine::SceneObject& sword = Visitor("Sword", &squire);
    Engine::SceneObject& stray = Visitor("Stray");

    struct Case {
        Engine::SceneObject* Visitor;
        std::string Other;
    };
    const Case cases[] = {{&own, ownEntity},
                          {&shield, knightEntity},
                          {&sword, squireEntity}, // nearest ancestor wins
                          {&stray, "null"}};
    // Each visitor enters and leaves before the next one comes, so every entering tick holds one
    // new contact and must give exactly one line.
    for (const Case& c : cases) {
        c.Visitor->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Tick();
        EXPECT_EQ(Take(),
                  Strings{Frame() + "Triggered " + self + " by " + c.Visitor->GetName() + " of " + c.Other});
        c.Visitor->GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
        Tick();
        EXPECT_EQ(Take(), Strings{}) << "leaving raises nothing";
    }
}

TEST_F(Bridge, ASignalFromAPhysicsStepIsSeenOnceByTheFollowingFrameAndGoneAfterIt) {
    Engine::SceneObject& gate = Gate(true);
    Engine::SceneObject& visitor = Visitor("Visitor");
    visitor.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // A single tick covers the whole life of the signal: the physics step raises it, the probe
    // logs it, and the end-frame group removes it.
    Tick();
    EXPECT_EQ(Take().size(), 1u);
    EXPECT_EQ(World().GetPool<Triggered>().Count(), 0) << "removed at the end of that frame";
    Tick(3); // staying inside is not a new contact
    EXPECT_EQ(Take(), Strings{});
    EXPECT_TRUE(EntityOf(gate).IsAlive(World())) << "the signal's removal leaves the entity";
}

TEST_F(Bridge, TwoTriggerContactsInOneStepLeaveOneSignalHoldingTheSecond) {
    Engine::SceneObject& gate = Gate(true);
    // The order in which one step delivers its contacts is not assumed. This component records it,
    // and the expected line is worked out from the record.
    auto& order = gate.AddComponent<EnterOrder>();
    Engine::SceneObject& first = Visitor("First");
    Engine::SceneObject& second = Visitor("Second");
    const std::string secondEntity = Describe(Bind(second));
    // Both spheres are moved between ticks, so the same step discovers both. With a radius of 0.25
    // and centres at 0.2 and -0.2, each one covers the gate's centre.
    first.GetTransform().SetPosition({0.2f, 0.0f, 0.0f});
    second.GetTransform().SetPosition({-0.2f, 0.0f, 0.0f});
    Tick();
    ASSERT_EQ(order.Names.size(), 2u) << "both contacts began in the same step";
    const std::string last = order.Names.back();
    // Only Second was bound to an entity, so if First arrives last the signal must name the null
    // entity.
    const std::string lastOther = last == "Second" ? secondEntity : "null";
    EXPECT_EQ(Take(), Strings{Frame() + "Triggered " + Describe(EntityOf(gate)) + " by " + last + " of " +
                              lastOther});
}

TEST_F(Bridge, AnUnspawnedTriggerListenerIgnoresContactsUntilItIsSpawned) {
    Engine::SceneObject& gate = Gate(false);
    Engine::SceneObject& visitor = Visitor("Visitor");
    Engine::Log::ScopedCapture capture;
    visitor.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Tick();
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(World().GetPool<Triggered>().Count(), 0);
    // An early trigger contact is dropped without a message, unlike an early collision, which is
    // logged.
    EXPECT_TRUE(capture.Entries().empty());

    gate.GetComponent<ViewElement>()->Spawn(World().NewEntity(), World());
    // The visitor is still inside when the gate is spawned, and staying inside starts no new
    // contact. It has to leave for a tick and come back before the listener hears it again.
    visitor.GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
    Tick();
    visitor.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Tick();
    EXPECT_EQ(Take(), Strings{Frame() + "Triggered " + Describe(EntityOf(gate)) + " by Visitor of null"});
}

TEST_F(Bridge, ContactsAfterTheEntityDiedAreIgnoredEvenWhenItsSlotIsReused) {
    Engine::SceneObject& post = Manager.CreateObject("Post");
    post.AddComponent<Engine::BoxCollider>().IsTrigger = true;
    auto& listener = post.AddComponent<TriggerListener>();
    const int dead = NewEntity();
    // Binds the listener directly, with no view element involved, so the test alone decides when
    // the entity dies.
    listener.EntityInit(dead, World(), true);
    World().DelEntity(dead);
    const int reused = NewEntity();
    // The test means something only if the id is the same. A listener that compared ids without
    // generations would then put the signal on the new entity.
    ASSERT_EQ(reused, dead) << "the slot is recycled with a new generation";

    Visitor("Visitor").GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Tick();
    EXPECT_EQ(Take(), Strings{});
    EXPECT_FALSE(World().Has<Triggered>(reused));
}

TEST_F(Bridge, CollisionListenerRaisesCollidiedWithTheCollisionAndTheOtherEntity) {
    Engine::SceneObject& floor = Manager.CreateObject("Floor");
    floor.AddComponent<Engine::BoxCollider>().Size = {10.0f, 1.0f, 10.0f};
    const std::string floorEntity = Describe(Bind(floor));

    Engine::SceneObject& crate = Manager.CreateObject("Crate");
    crate.GetTransform().SetPosition({0.0f, 1.2f, 0.0f});
    crate.AddComponent<Engine::BoxCollider>();
    auto& body = crate.AddComponent<Engine::Rigidbody>();
    auto& listener = crate.AddComponent<CollisionListener>();
    auto& rbRef = crate.AddComponent<RigidbodyRef>();
    rbRef._rb = body;
    auto& element = crate.AddComponent<ViewElement>();
    // Both components must be listed: the listener needs the entity for its signal, and the
    // RigidbodyRef needs it to store the body there.
    element._components = {&listener, &rbRef};
    const int entity = World().NewEntity();
    element.Spawn(entity, World());
    EXPECT_EQ(World().Get<RigidbodyComponent>(entity).Rigidbody.Get(), &body);

    Strings seen;
    // Sixty frames are 1.2 s, in which free fall covers about 7 units, far more than the crate's
    // starting height of 1.2. The loop ends on the first signal, so Frame still names the tick
    // that raised it.
    for (int frame = 0; frame < 60 && seen.empty(); ++frame) {
        Tick();
        seen = Take();
    }
    EXPECT_EQ(seen, Strings{Frame() + "Collidied " + Describe(World().PackEntity(entity)) + " by Floor of " +
                            floorEntity});
    Tick(5); // resting on the floor is no new collision
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(Bridge, ACollisionBeforeSpawnIsLoggedOnceAndIgnored) {
    Engine::SceneObject& floor = Manager.CreateObject("Floor");
    floor.AddComponent<Engine::BoxCollider>().Size = {10.0f, 1.0f, 10.0f};
    Engine::SceneObject& ball = Manager.CreateObject("Ball");
    ball.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ball.AddComponent<Engine::SphereCollider>();
    auto& body = ball.AddComponent<Engine::Rigidbody>();
    ball.AddComponent<CollisionListener>();
    // An independent witness: it proves that two collisions were delivered, so the single log
    // message cannot be explained by a single hit.
    auto& collisions = ball.AddComponent<CollisionCount>();

    Engine::Log::ScopedCapture capture;
    for (int bounce = 0; bounce < 2; ++bounce) {
        // Drop it twice: two collisions, one message.
        ball.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
        // Setting the velocity also discards what is left from the previous drop. At 5 units per
        // second plus gravity, 20 ticks (0.4 s) cover about 2.8 units, enough to reach the floor
        // from a height of 2.
        body.SetVelocity({0.0f, -5.0f, 0.0f});
        Tick(20);
    }
    EXPECT_EQ(collisions.Count, 2);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(capture.Count("CollisionListener on 'Ball' got a collision before its template was spawned"),
              1);
}

} // namespace
