// UPointerListener on a UI element and the user-input provider's group, assembled as the start-up
// object does: the provider's group, a probe after it, then the end-of-frame group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/Components.h"
#include "input/PointerInput.h"
#include "input/Registration.h"
#include "input/TapTrackerSystem.h"
#include "input/UPointerListener.h"
#include "input/UserInputSystems.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/TempContentRoot.h"
#include "platform/ui/UiTestSupport.h"
#include "view/Registration.h"
#include "view/SceneView.h"
#include "view/ViewElement.h"

namespace {

using namespace Modules::UserInput;
using Strings = std::vector<std::string>;

// Counts PointerDown signals at its place in the frame.
class PointerDownProbe final : public Ecs::IRunSystem {
public:
    explicit PointerDownProbe(std::vector<int>& seen) : _seen(seen) {}
    void Inject(Ecs::Injector& in) { in(_downs); }
    // Adds one entry per run, so the index in Seen is the frame number and a frame without signals
    // shows as 0.
    void Run(Ecs::Systems&) override { _seen.push_back(_downs.Count()); }

private:
    std::vector<int>& _seen;
    Ecs::FilterInject<Ecs::Inc<PointerDown>> _downs;
};

class PointerListening : public ::testing::Test {
protected:
    PointerListening() {
        // Both sets of types are registered before the database loads the asset, which names its
        // type as a string.
        Modules::ViewHub::RegisterViewTypes(Registry);
        RegisterUserInputTypes(Registry);
        Root.Write("config/input/UserInput.json", R"({"kind": "asset", "type": "UserInputSystems"})");
        Content = std::make_unique<Engine::ContentDatabase>(Root.Root(), Registry);
        Engine::ContentErrors errors;
        Provider = Content->LoadAsset<UserInputSystems>("config/input/UserInput", errors);
        EXPECT_NE(Provider, nullptr) << errors.Format();
        BindPointerInput(Pointer);

        // GetSystems adds the signal clean-up to *EndFrame, so it has to be called before EndFrame
        // is moved into Main below. Main then runs the provider's group, the probe and the
        // clean-up in that order, which lets the probe see signals before they are deleted.
        Main.Add(Provider->GetSystems(World, *EndFrame, Main));
        Main.Add<PointerDownProbe>(Seen);
        Main.Add(std::move(EndFrame));
        Main.Init();

        // A button-sized image at pixels x 100..500, y 1420..1820 with the listener on it.
        auto& canvas = Stage.MakeCanvas("Canvas");
        auto& image = Stage.MakeImage(canvas.GetSceneObject(), "Fire", 100, 100, 400, 400);
        Listener = &image.GetSceneObject().AddComponent<UPointerListener>();
        Element = &image.GetSceneObject().AddComponent<Modules::ViewHub::ViewElement>();
        // The element is wired by hand: Spawn reaches the listener through this list and gives it
        // its entity.
        Element->_components = {Listener};
    }
    ~PointerListening() override { UnbindPointerInput(); }

    TempContentRoot Root;
    Engine::ComponentRegistry Registry;
    std::unique_ptr<Engine::ContentDatabase> Content;
    std::shared_ptr<UserInputSystems> Provider;
    // Feeds the tap tracker only. Presses on the image go through Stage.Ui instead, so the two
    // input paths are driven separately.
    Engine::Input Pointer;
    Ecs::World World;
    // Null once the constructor has moved it into Main.
    std::unique_ptr<Ecs::Systems> EndFrame = std::make_unique<Ecs::Systems>(World, "EndFrame");
    Ecs::Systems Main{World};
    std::vector<int> Seen;
    UiTest::Stage Stage;
    UPointerListener* Listener = nullptr;
    Modules::ViewHub::ViewElement* Element = nullptr;
};

TEST_F(PointerListening, ProviderGroupIsNamedAfterTheAssetAndRegistersThePointerSignals) {
    EXPECT_EQ(Main.Describe(),
              (Strings{"group UserInput", Ecs::TypeName<PointerDownProbe>(), "group EndFrame"}));
    // A second world with empty groups shows what GetSystems itself adds: one system in the
    // returned group, three clean-up systems in endFrame, and nothing in main.
    Ecs::World world;
    Ecs::Systems endFrame(world, "EndFrame");
    Ecs::Systems main(world);
    auto group = Provider->GetSystems(world, endFrame, main);
    EXPECT_EQ(group->Name(), "UserInput");
    EXPECT_EQ(group->Describe(), Strings{Ecs::TypeName<TapTrackerSystem>()});
    EXPECT_EQ(endFrame.Describe(),
              (Strings{"DelHere " + Ecs::TypeName<PointerDown>(), "DelHere " + Ecs::TypeName<PointerClick>(),
                       "DelHere " + Ecs::TypeName<PointerUp>()}));
    EXPECT_TRUE(main.Describe().empty());
}

TEST_F(PointerListening, APressRaisesPointerDownOnTheEntityForOneFrame) {
    const int entity = World.NewEntity();
    Element->Spawn(entity, World);
    EXPECT_EQ(Listener->GetEntity(), World.PackEntity(entity));

    // The signal is on the entity as soon as the UI handles the press, before any system runs. The
    // first run counts it and then deletes it at the end of the frame, so the second run counts 0.
    Stage.Ui.PointerDown({300, 1600});
    EXPECT_TRUE(World.Has<PointerDown>(entity));
    Main.Run();
    Main.Run();
    EXPECT_EQ(Seen, (std::vector<int>{1, 0}));
    EXPECT_FALSE(World.Has<PointerDown>(entity));
    EXPECT_TRUE(World.IsAlive(entity)) << "only the signal goes";

    Stage.Ui.PointerDown({700, 1600}); // beside the element
    Main.Run();
    EXPECT_EQ(Seen.back(), 0);
}

// A listener without an entity drops the press. After the entity's death it still holds a packed
// handle, which must not match a newer entity even if that one gets the same id.
TEST_F(PointerListening, PressesBeforeSpawnOrAfterTheEntityDiedAreIgnored) {
    Stage.Ui.PointerDown({300, 1600});
    EXPECT_EQ(World.GetPool<PointerDown>().Count(), 0);

    const int entity = World.NewEntity();
    Element->Spawn(entity, World);
    World.Del<Modules::ViewHub::SceneView>(entity); // the entity dies (its object goes at the frame's end)
    ASSERT_FALSE(World.IsAlive(entity));
    const int reused = World.NewEntity();
    Stage.Ui.PointerDown({300, 1600});
    // Counts the whole pool, so a signal placed on any entity would be noticed, not just one on
    // the new entity.
    EXPECT_EQ(World.GetPool<PointerDown>().Count(), 0);
    EXPECT_FALSE(World.Has<PointerDown>(reused));
}

TEST_F(PointerListening, TapTrackerInTheProviderGroupSeesTheBoundPointer) {
    // This press bypasses the UI, so it shows that the provider's tracker reads the bound pointer.
    // The tap and the hold both appear in the press frame and outlast Main's end-of-frame group,
    // which removes only the pointer signals.
    Pointer.Push(Engine::InputEvent::PointerDown({5, 5}));
    Pointer.Update();
    Main.Run();
    EXPECT_EQ(World.GetPool<OnScreenTapDown>().Count(), 1);
    EXPECT_EQ(World.GetPool<OnScreenHold>().Count(), 1);
}

} // namespace
