/*
 * Checks the containers that live as components on scene objects, and the app's startup
 * components. A container is added to an inactive object, its installer and component lists are
 * filled, and activation then installs it. The recording types append to one static call list,
 * which is cleared before each test, so order and repeats show up as text. Lookups climb from a
 * MonoContainer to the scene container and on to the app container, unless a custom parent is
 * chosen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/AppStartup.h"
#include "core/container/ConversionException.h"
#include "core/container/IComponent.h"
#include "core/container/InjectorException.h"
#include "core/container/MonoContainer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace {

using namespace Modules::Root::ContainerComponentModel;

struct Service {
    int Value = 0;
};

// The recorders are created without constructor arguments, so they reach the list through this
// function instead of holding a reference.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A scene component that binds a Service when registered.
class ServiceComponent final : public Engine::Component, public IComponent {
public:
    void Register(IContainer& container) override {
        Calls().push_back("component");
        container.Bind<Service>(std::make_shared<Service>(Service{7}));
    }
};

class RecordingInstaller final : public AMonoInstaller {
public:
    void Install(IContainer&) override { Calls().push_back("installer"); }
};

class RecordingAssetInstaller final : public ASOInstaller {
public:
    void Install(IContainer&) override { Calls().push_back("asset installer"); }
};

class RegisteringAsset final : public Engine::Asset, public IComponent {
public:
    void Register(IContainer&) override { Calls().push_back("asset"); }
};

// Lacks the IComponent interface, so a container has nothing to call Register on.
class NotAComponent final : public Engine::Component {};

struct MonoContainerTest : ::testing::Test {
    // Must stay the first member, because Scene and Loop are initialised from it.
    Engine::SceneManager Manager;
    Engine::Scene& Scene = Manager.CreateScene("Main", 0);
    Engine::Loop Loop{Manager};

    // Adds T to a new inactive object, lets `setUp` fill its lists, then activates (Awake).
    template <class T, class F> T& Make(const std::string& name, F setUp) {
        auto& object = Manager.CreateObject(name);
        // Has to come before AddComponent; on an active object Awake could run while the lists are
        // still empty.
        object.SetActive(false);
        T& container = object.AddComponent<T>();
        setUp(container, object);
        object.SetActive(true);
        return container;
    }
    template <class T> T& Make(const std::string& name) {
        return Make<T>(name, [](T&, Engine::SceneObject&) {});
    }
    void SetUp() override { Calls().clear(); }
};

TEST_F(MonoContainerTest, InstallsInOrderAndLookupsFallThroughTheChain) {
    // The lists are filled in another order than the calls expected below, so the result shows the
    // container's own order: installers, asset installers, components, then assets.
    auto& app = Make<AppContainer>("App", [&](AppContainer& c, Engine::SceneObject& o) {
        c._monoComponents.push_back(Engine::Ref<Engine::Component>(&o.AddComponent<ServiceComponent>()));
        c._monoInstallers.push_back(Engine::Ref<AMonoInstaller>(&o.AddComponent<RecordingInstaller>()));
        c._soInstallers.push_back(std::make_shared<RecordingAssetInstaller>());
        c._soComponents.push_back(std::make_shared<RegisteringAsset>());
    });
    EXPECT_EQ(Calls(), (std::vector<std::string>{"installer", "asset installer", "component", "asset"}));
    EXPECT_EQ(AppContainer::Instance(), &app);
    EXPECT_TRUE(Manager.GetPersistentScene().FindRoot("App")) << "the app container survives scene loads";

    auto& scene = Make<SceneContainer>("Scene");
    auto& local = Make<MonoContainer>("Local");
    // Neither local nor scene binds a Service, so the 7 can only come from ServiceComponent in the
    // app container.
    EXPECT_EQ(local.Component<Service>()->Value, 7) << "scene-level -> scene container -> app container";
    EXPECT_EQ(scene.Component<Engine::SceneObject>().get(), &scene.GetSceneObject())
        << "each container binds its own scene object";
    std::shared_ptr<int> missing;
    EXPECT_FALSE(local.SafeGetComponent(missing));
    try {
        local.Component<int>();
        FAIL() << "expected InjectorException";
    } catch (const InjectorException& e) {
        EXPECT_NE(std::string(e.what()).find(" is not at container"), std::string::npos);
    }
}

TEST_F(MonoContainerTest, WithoutSceneContainerOrCustomParentLookupsStopAtItself) {
    Make<AppContainer>("App", [&](AppContainer& c, Engine::SceneObject& o) {
        c._monoComponents.push_back(Engine::Ref<Engine::Component>(&o.AddComponent<ServiceComponent>()));
    });
    // Precondition of the test: without a scene container, local has no parent and cannot reach
    // the app's Service, although the app container exists.
    ASSERT_EQ(SceneContainer::Instance(), nullptr);
    auto& local = Make<MonoContainer>("Local");
    std::shared_ptr<Service> service;
    EXPECT_FALSE(local.SafeGetComponent(service));

    auto& custom = Make<MonoContainer>("Custom", [&](MonoContainer& c, Engine::SceneObject&) {
        // The flag makes the container use _topContainer as its parent. Both are set before
        // activation, and custom then reaches the app's Service directly.
        c._useCustomTopContainer = true;
        c._topContainer = Engine::Ref<MonoContainer>(AppContainer::Instance());
    });
    EXPECT_TRUE(custom.SafeGetComponent(service));
}

TEST_F(MonoContainerTest, AnEntryThatIsNotARegisteringComponentIsAConversionFailure) {
    auto& object = Manager.CreateObject("Broken");
    object.SetActive(false);
    auto& container = object.AddComponent<MonoContainer>();
    container._monoComponents.push_back(Engine::Ref<Engine::Component>(&object.AddComponent<NotAComponent>()));
    // The object is still inactive, so Install is called by hand and its exception arrives here
    // directly.
    EXPECT_THROW(container.Install(), ConversionException);
}

TEST_F(MonoContainerTest, InitTwiceInstallsOnce) {
    auto& local = Make<MonoContainer>("Local", [&](MonoContainer& c, Engine::SceneObject&) {
        c._soInstallers.push_back(std::make_shared<RecordingAssetInstaller>());
    });
    // Activation has already installed the container, so neither Init nor the further Install may
    // add a second entry.
    local.Init();
    local.Install();
    EXPECT_EQ(Calls(), std::vector<std::string>{"asset installer"});
}

TEST_F(MonoContainerTest, AppStartupSchedulesOneLoadAndFPSLockerAppliesPacingThenLeaves) {
    Engine::Log::ScopedCapture log;
    auto& object = Manager.CreateObject("Startup");
    auto& startup = object.AddComponent<Modules::App::AppStartup>();
    auto& locker = object.AddComponent<Modules::App::FPSLocker>();
    (void)locker;
    // Checked before the first tick, so the pacing has to be applied as soon as FPSLocker is
    // added.
    EXPECT_EQ(Engine::Application::VSyncCount(), 0);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    Loop.Tick(); // Start schedules the load; the locker is gone at the end of the frame
    EXPECT_EQ(object.GetComponent<Modules::App::FPSLocker>(), nullptr);
    EXPECT_TRUE(startup.IsInvoking("LoadGame"));
    startup.InitCallback(); // before the load starts: nothing more
    // Gives the delayed load enough frames to run. The count of exactly 1 afterwards also shows
    // that the InitCallback call did not lead to a second load.
    for (int frame = 0; frame < 60; ++frame) Loop.Tick();
    // No scene loader is set in this test, so the one load that ran reports it.
    EXPECT_EQ(log.Count("cannot load scene 1"), 1);
}

} // namespace
