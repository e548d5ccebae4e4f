/*
 * Checks a container that stores objects by type: binding and replacing, lookups that climb to a
 * top container, injection into listed fields, and the install and init sequence. The small types
 * at the top serve as keys, as injection targets, and as installers or initializables that append
 * to a shared trace so that order can be compared as text. A target names its fields in a static
 * InjectFields; the tests bind objects, call Inject or Init, then read the fields back. An absent
 * type is expected to raise InjectorException, and a stored object of the wrong type
 * ConversionException.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/container/Container.h"
#include "core/container/ConversionException.h"
#include "core/container/InjectorException.h"

namespace ContainerTestTypes {

using namespace Modules::Root::ContainerComponentModel;

// The type is the key; Id only shows which of several bound objects a lookup returned.
struct Wallets {
    int Id = 0;
};
struct Vibration {
    int Id = 0;
};
// Left unbound where a test needs a failing lookup. The field order and reflector tests do bind
// it, so that Consumer can be filled completely.
struct Missing {};

// An interface bound by its own type while the object is of a derived type with fields.
class IService {
public:
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
struct Padding {
    // Makes the IService part of Service sit at a non-zero offset.
    double Bytes[3] = {1, 2, 3};
    virtual ~Padding() = default;
};
// Base order matters: with Padding first, an IService pointer to this object differs from the
// address of the Service itself. A conversion that merely reinterpreted the pointer would give a
// wrong address, which the conversion test compares for.
class Service final : public Padding, public IService {
public:
    static void InjectFields(Injection<Service>& in) { in(&Service::_wallets, "_wallets"); }
    // -1 marks a field that was not injected, so it cannot be mistaken for a real Id, not even the
    // default 0.
    int Value() const override { return _wallets ? _wallets->Id : -1; }

private:
    std::shared_ptr<Wallets> _wallets;
};

// Fields in listed order; the middle one is the one tests leave unbound.
struct Consumer {
    // Counts calls to InjectFields, not injections. It is static and not reset between tests, so
    // the final expectation of 1 holds only if the field list is collected once for the whole
    // process, whichever test needs it first.
    static inline int Collections = 0;
    static void InjectFields(Injection<Consumer>& in) {
        ++Collections;
        in(&Consumer::First, "First")(&Consumer::Middle, "Middle")(&Consumer::Last, "Last");
    }
    std::shared_ptr<Wallets> First;
    // The raw pointer fields take no ownership, so the bound object must outlive their use. They
    // can be filled from a shared binding as well as from an unowned one.
    Missing* Middle = nullptr;
    Vibration* Last = nullptr;
};

// Inherited fields: a base list, a derived list that places it in the middle, a derived class
// without a list of its own, and a private list.
struct BaseConsumer {
    static inline int Collections = 0;
    static void InjectFields(Injection<BaseConsumer>& in) {
        ++Collections;
        in(&BaseConsumer::BaseWallets, "BaseWallets");
    }
    std::shared_ptr<Wallets> BaseWallets;
};
struct DerivedConsumer : BaseConsumer {
    static void InjectFields(Injection<DerivedConsumer>& in) {
        // Base inserts the inherited list at this point, which gives the order Own, BaseWallets,
        // Tail.
        in(&DerivedConsumer::Own, "Own").Base<BaseConsumer>()(&DerivedConsumer::Tail, "Tail");
    }
    Vibration* Own = nullptr;
    std::shared_ptr<Vibration> Tail;
};
// Name lookup finds the inherited InjectFields, whose parameter is Injection<BaseConsumer>.
// Collecting fields for this type therefore has to go through the base type.
struct InheritingConsumer : BaseConsumer {};
class PrivateConsumer {
public:
    Wallets* Get() const { return _wallets; }

private:
    // InjectFields is private here, so Reflector can call it only as a friend.
    friend class Modules::Root::ContainerComponentModel::Reflector;
    static void InjectFields(Injection<PrivateConsumer>& in) { in(&PrivateConsumer::_wallets, "_wallets"); }
    Wallets* _wallets = nullptr;
};

using Trace = std::vector<std::string>;

class RecordingInstaller final : public IInstaller {
public:
    RecordingInstaller(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    void Install(IContainer& container) override {
        _trace.push_back("install " + _name);
        // The trace entry is pushed first, so the Id is the trace length after it. Starting from
        // an empty trace, installer "a" binds Id 1 and installer "b" then binds Id 2 over it.
        container.Bind(std::make_shared<Wallets>(Wallets{static_cast<int>(_trace.size())}));
    }

private:
    std::string _name;
    // Held by reference, so the trace must outlive the installer. The tests declare it before the
    // container for that reason to hold.
    Trace& _trace;
};

// Records its Init and what its injected field held at that moment.
class RecordingInitializable final : public IInitializable {
public:
    static void InjectFields(Injection<RecordingInitializable>& in) {
        in(&RecordingInitializable::_wallets, "_wallets");
    }
    RecordingInitializable(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    void Init() override {
        // The field is read during the call, so the text proves whether injection came earlier: an
        // injected Id of 1 gives "init first wallets 1", an empty field gives "none".
        _trace.push_back("init " + _name + " wallets " + (_wallets ? std::to_string(_wallets->Id) : "none"));
    }
    Wallets* InjectedWallets() const { return _wallets.get(); }

private:
    std::string _name;
    Trace& _trace;
    std::shared_ptr<Wallets> _wallets;
};

} // namespace ContainerTestTypes

namespace {

using namespace ContainerTestTypes;

TEST(Container, BindReplacesTheObjectOfTheSameTypeOnly) {
    Container c;
    c.Bind(std::make_shared<Wallets>(Wallets{1}));
    c.Bind(std::make_shared<Vibration>(Vibration{7}));
    // Same key as the first Bind, so Wallets goes from Id 1 to Id 2 while Vibration keeps its 7.
    c.Bind(std::make_shared<Wallets>(Wallets{2}));
    EXPECT_EQ(c.Component<Wallets>()->Id, 2);
    EXPECT_EQ(c.Component<Vibration>()->Id, 7);

    // Replacing an owned object with an unowned one, and with the empty value.
    Wallets local{3};
    c.Bind(&local);
    EXPECT_EQ(c.Component<Wallets>().get(), &local);
    // The key must be spelled out, because nullptr has no type from which to deduce it.
    c.Bind<Wallets>(nullptr);
    EXPECT_EQ(c.Component<Wallets>(), nullptr) << "an absent value stays absent";
}

TEST(Container, SharedObjectsLiveAsLongAsTheContainerAndUnownedOnesAreNotOwned) {
    std::weak_ptr<Wallets> watched;
    auto unowned = std::make_shared<Vibration>();
    {
        Container c;
        auto wallets = std::make_shared<Wallets>();
        watched = wallets;
        // Moving the only strong reference leaves the container as sole owner, so expiry of the
        // weak pointer follows the container's lifetime alone.
        c.Bind(std::move(wallets));
        c.Bind(unowned.get());
        EXPECT_FALSE(watched.expired());
        // The count stays 1 because a raw pointer gives the container no share in the object; the
        // caller has to keep it alive.
        EXPECT_EQ(unowned.use_count(), 1);
    }
    EXPECT_TRUE(watched.expired());
}

// Lookups from the lowest container of app <- scene <- level.
struct ChainCase {
    const char* Name;
    bool InLevel, InScene, InApp;
    int Expected; // id found, or 0 when the chain has none
};

TEST(Container, LookupsFallThroughTheChainOfTopContainers) {
    // Ids 1, 2 and 3 belong to level, scene and app, so Expected also tells which container
    // answered. In "scene shadows app" the lookup misses in level, finds 2 in scene and does not
    // go on to 3.
    const ChainCase cases[] = {
        {"only in the app container", false, false, true, 3},
        {"only in the scene container", false, true, false, 2},
        {"the nearest one wins", true, true, true, 1},
        {"scene shadows app", false, true, true, 2},
        {"nowhere", false, false, false, 0},
    };
    for (const ChainCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        Container app;
        Container scene(&app);
        Container level;
        // The chain is built in both ways: scene gets its parent from the constructor, level
        // through the setter.
        level.SetTopContainer(&scene);
        if (tc.InLevel) level.Bind(std::make_shared<Wallets>(Wallets{1}));
        if (tc.InScene) scene.Bind(std::make_shared<Wallets>(Wallets{2}));
        if (tc.InApp) app.Bind(std::make_shared<Wallets>(Wallets{3}));

        // Starts out non-null with an Id that no container holds, so an untouched argument would
        // be noticed. A hit has to overwrite it and a miss has to reset it.
        auto out = std::make_shared<Wallets>(Wallets{99});
        const bool found = level.SafeGetComponent(out);
        EXPECT_EQ(found, tc.Expected != 0);
        if (tc.Expected != 0) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->Id, tc.Expected);
            EXPECT_EQ(level.Component<Wallets>()->Id, tc.Expected);
        } else {
            EXPECT_EQ(out, nullptr) << "a miss hands out nothing";
            // Caught by hand rather than with EXPECT_THROW, so that the message can be compared as
            // well.
            try {
                level.Component<Wallets>();
                ADD_FAILURE() << "Component should have raised";
            } catch (const InjectorException& e) {
                EXPECT_EQ(std::string(e.what()), "ContainerTestTypes::Wallets is not at container");
            }
        }
    }
}

TEST(Container, MissingTypeRaisesOnComponentAndInjectButNotOnSafeGet) {
    Container app;
    Container scene(&app);
    std::shared_ptr<Missing> out;
    EXPECT_NO_THROW(EXPECT_FALSE(scene.SafeGetComponent(out)));
    // Starts with a value so that the miss is seen to empty it, as with the typed overload.
    Object erased = Object::Of<Wallets>(std::make_shared<Wallets>());
    EXPECT_FALSE(scene.SafeGetComponent(std::type_index(typeid(Missing)), erased));
    EXPECT_FALSE(erased.HasValue());

    const std::string suffix = " is not at container";
    auto expectMissing = [&](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "expected InjectorException";
        } catch (const InjectorException& e) {
            const std::string message = e.what();
            EXPECT_EQ(message, "ContainerTestTypes::Missing" + suffix);
        }
    };
    expectMissing([&] { scene.Component<Missing>(); });
    expectMissing([&] { scene.Component(std::type_index(typeid(Missing))); });
    Consumer consumer;
    // With Wallets bound, Consumer's first field resolves and the failure comes from Middle, so
    // the message names Missing here too.
    scene.Bind(std::make_shared<Wallets>());
    expectMissing([&] { scene.Inject(consumer); });
}

TEST(Container, DetachedContainerStopsAtItself) {
    Container app;
    app.Bind(std::make_shared<Wallets>());
    Container level(&app);
    EXPECT_NE(level.Component<Wallets>(), nullptr);
    // The same lookup succeeded through app just before, so the miss that follows is due to the
    // cut link and not to an absent binding.
    level.SetTopContainer(nullptr);
    std::shared_ptr<Wallets> out;
    EXPECT_FALSE(level.SafeGetComponent(out));
    EXPECT_THROW(level.Component<Wallets>(), InjectorException);
}

TEST(Container, StoredEmptyValueIsFoundAndHidesTheTopContainer) {
    Container app;
    app.Bind(std::make_shared<Wallets>(Wallets{5}));
    Container scene(&app);
    // An empty value still counts as an entry: scene answers with null and the Wallets with Id 5
    // in app stays hidden. A true result from SafeGetComponent therefore does not promise a
    // non-null pointer.
    scene.Bind<Wallets>(nullptr);

    auto out = std::make_shared<Wallets>();
    EXPECT_TRUE(scene.SafeGetComponent(out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(scene.Component<Wallets>(), nullptr);
    EXPECT_FALSE(scene.Component(std::type_index(typeid(Wallets))).HasValue());
}

TEST(Container, ObjectOfAnotherTypeIsAConversionFailure) {
    Container c;
    // A wrapper or a type-erased caller may store anything under a key.
    c.Bind(std::type_index(typeid(Wallets)), Object::Of<Vibration>(std::make_shared<Vibration>()));
    EXPECT_TRUE(c.Component(std::type_index(typeid(Wallets))).HasValue())
        << "the erased lookup does not convert";

    auto expectConversion = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "expected ConversionException";
        } catch (const ConversionException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "ContainerTestTypes::Vibration cannot be converted to ContainerTestTypes::Wallets");
        }
    };
    expectConversion([&] { c.Component<Wallets>(); });
    // SafeGetComponent returns false for an absent key, but an object of the wrong type under that
    // key still raises.
    expectConversion([&] {
        std::shared_ptr<Wallets> out;
        c.SafeGetComponent(out);
    });
    Consumer consumer;
    // First is listed first and looks up the mismatched Wallets key, so injection stops before any
    // field is set.
    expectConversion([&] { c.Inject(consumer); });
    EXPECT_EQ(consumer.First, nullptr);
}

TEST(Container, ObjectConvertsToItsBoundTypeAndItsRunTimeType) {
    Container c;
    auto service = std::make_shared<Service>();
    // The explicit argument makes IService the key, which is why the later lookup by Service
    // misses although the object is one.
    c.Bind<IService>(service);

    EXPECT_EQ(c.Component<IService>().get(), static_cast<IService*>(service.get()));
    const Object erased = c.Component(std::type_index(typeid(IService)));
    EXPECT_EQ(erased.Type(), std::type_index(typeid(IService)));
    EXPECT_EQ(erased.RuntimeType(), std::type_index(typeid(Service)));
    EXPECT_EQ(erased.Cast<Service>(), service) << "same object at its own address";
    // Padding is a real base of the object, but it is neither the bound type IService nor the
    // run-time type Service, so the cast is refused.
    EXPECT_THROW(erased.Cast<Padding>(), ConversionException);
    EXPECT_THROW(c.Component<Service>(), InjectorException) << "bound under IService only";
}

TEST(Container, InjectSetsFieldsInOrderAndStopsAtTheFirstMissingOne) {
    Container app;
    auto wallets = std::make_shared<Wallets>(Wallets{4});
    app.Bind(wallets);
    // Wallets sits in the parent and Vibration in the child, so one Inject has to draw on both
    // levels.
    Container scene(&app);
    Vibration vibration;
    scene.Bind(&vibration);

    Consumer consumer;
    EXPECT_THROW(scene.Inject(consumer), InjectorException);
    EXPECT_EQ(consumer.First, wallets) << "fields before the missing one stay set";
    EXPECT_EQ(consumer.Last, nullptr) << "fields after the missing one are not reached";

    Missing missing;
    scene.Bind(&missing);
    // Injects the same half-filled consumer again; with Middle now bound, the pass runs through to
    // Last.
    scene.Inject(consumer);
    EXPECT_EQ(consumer.Middle, &missing);
    EXPECT_EQ(consumer.Last, &vibration);
}

TEST(Container, InjectOfAnObjectUsesItsRunTimeTypeAndGenericInjectItsStaticType) {
    Container c;
    c.Bind(std::make_shared<Wallets>(Wallets{8}));
    Service service;
    IService& asInterface = service;

    c.Inject(asInterface); // IService lists no fields
    EXPECT_EQ(service.Value(), -1);
    // Object knows the run-time type Service, so the list with _wallets is used even though the
    // static type is IService. The target lives on the stack, hence Unowned.
    c.Inject(Object::Of<IService>(Unowned(service)));
    EXPECT_EQ(service.Value(), 8);
    EXPECT_NO_THROW(c.Inject(Object())) << "the empty value has no fields";
}

TEST(Reflector, FieldsAreCollectedOncePerTypeInListedOrderWithInheritedOnes) {
    auto names = [](const FieldArray& fields) {
        std::vector<std::string> out;
        for (const InjectField& f : fields) out.push_back(f.Name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Reflector::Reflect<DerivedConsumer>()), (Names{"Own", "BaseWallets", "Tail"}));
    EXPECT_EQ(names(Reflector::Reflect<InheritingConsumer>()), (Names{"BaseWallets"}));
    EXPECT_EQ(names(Reflector::Reflect<BaseConsumer>()), (Names{"BaseWallets"}));
    EXPECT_TRUE(Reflector::Reflect<Wallets>().empty()) << "a type without a list has no injectable fields";
    // Index 2 is Tail. The recorded type is the Vibration pointed to, not the shared_ptr around
    // it, since that is the key to look up.
    EXPECT_EQ(Reflector::Reflect<DerivedConsumer>()[2].Type, std::type_index(typeid(Vibration)));

    Container c;
    c.Bind(std::make_shared<Wallets>());
    c.Bind(std::make_shared<Vibration>());
    c.Bind(std::make_shared<Missing>());
    // Repeated rounds would raise the counters checked below if the lists were collected on each
    // injection.
    for (int i = 0; i < 3; ++i) {
        Consumer consumer;
        c.Inject(consumer);
        DerivedConsumer derived;
        c.Inject(derived);
        EXPECT_NE(derived.BaseWallets, nullptr);
        EXPECT_NE(derived.Own, nullptr);
        EXPECT_NE(derived.Tail, nullptr);
        InheritingConsumer inheriting;
        c.Inject(inheriting);
        EXPECT_NE(inheriting.BaseWallets, nullptr);
        PrivateConsumer hidden;
        c.Inject(hidden);
        EXPECT_EQ(hidden.Get(), c.Component<Wallets>().get());
    }
    EXPECT_EQ(Consumer::Collections, 1);
    EXPECT_EQ(BaseConsumer::Collections, 1) << "the base list is shared by its derived types";
}

TEST(Container, InstallRunsInstallersOnceInListOrder) {
    Trace trace;
    Container c(
        {std::make_shared<RecordingInstaller>("a", trace), std::make_shared<RecordingInstaller>("b", trace)});
    EXPECT_FALSE(c.IsInstalled());
    c.Install();
    // If this ran the installers again, the trace would hold four entries instead of two.
    c.Install();
    EXPECT_EQ(trace, (Trace{"install a", "install b"}));
    EXPECT_EQ(c.Component<Wallets>()->Id, 2) << "the later installer's binding replaced the earlier one";
    c.Init();
    EXPECT_EQ(trace.size(), 2u) << "Init does not install again";
}

TEST(Container, InitInstallsInjectsEveryStoredObjectThenInitialisesInRegistrationOrderOnce) {
    Trace trace;
    Container c({std::make_shared<RecordingInstaller>("only", trace)});
    auto first = std::make_shared<RecordingInitializable>("first", trace);
    RecordingInitializable second("second", trace);
    // Bound objects are injected by Init; `second` is registered but injected by hand.
    c.Bind(first);
    // Registered in the opposite order to the one in which the objects were made, so the trace
    // shows that Init follows registration.
    c.RegisterInitializable(second);
    c.RegisterInitializable(first);

    // No installer has run, so Wallets is not bound yet and the field stays empty. That is why
    // second later reports "none".
    EXPECT_THROW(c.Inject(second), InjectorException) << "not installed yet";
    // Init first installs, which binds Wallets with Id 1, then injects the stored first, and only
    // then calls Init on the registered objects.
    c.Init();
    EXPECT_TRUE(c.IsInitialized());
    EXPECT_EQ(trace, (Trace{"install only", "init second wallets none", "init first wallets 1"}))
        << "stored objects are injected before any Init";

    Wallets replacement{42};
    // Bound after initialisation, so a second injection pass would show up as Id 42 in first.
    c.Bind(&replacement);
    c.Init();
    EXPECT_EQ(trace.size(), 3u) << "a second Init initialises nothing";
    EXPECT_EQ(first->InjectedWallets()->Id, 1) << "a second Init injects nothing";
}

TEST(Container, InitPropagatesAMissingDependencyOfAStoredObject) {
    Container c;
    // The consumer is stored but nothing it needs is bound, so Init fails while injecting and the
    // container must not count as initialised.
    c.Bind(std::make_shared<Consumer>());
    EXPECT_THROW(c.Init(), InjectorException);
    EXPECT_FALSE(c.IsInitialized());
}

} // namespace
