/*
 * Checks calls that are scheduled by method name. A component lists its callable methods in
 * DeclareMethods, Invoke or InvokeRepeating puts a name on the schedule with a delay, and ticking
 * the World runs whatever has come due. The test component stores the frame number of each run, so
 * the tests can compare against frames worked out from the delay and the 1/60 s frame time.
 * Cancelling, unknown names, disabled or destroyed owners and inherited methods are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/scene/Time.h"
#include "platform/services/Log.h"

namespace {

using SceneTest::World;

class Menu : public Engine::Component {
public:
    std::vector<int> LoadFrames;
    std::vector<int> TickFrames;
    // Starts as true so that the check for false also fails when LoadGame never ran.
    bool InvokingWhileRunning = true;

protected:
    // Only names added here can be invoked; the string is the lookup key and has to match the one
    // passed to Invoke exactly.
    void DeclareMethods(Engine::MethodTable& table) override {
        table.Add("LoadGame", &Menu::LoadGame);
        table.Add("Tick", &Menu::Tick);
    }

private:
    void LoadGame() {
        LoadFrames.push_back(Engine::Time::FrameCount());
        // Asked from inside the call itself, to pin down that a one-shot entry leaves the schedule
        // before its method runs.
        InvokingWhileRunning = IsInvoking("LoadGame");
    }
    void Tick() { TickFrames.push_back(Engine::Time::FrameCount()); }
};

// Inherits its base's methods and adds one.
class FancyMenu : public Menu {
public:
    int Sparkles = 0;

protected:
    void DeclareMethods(Engine::MethodTable& table) override {
        // Without this call the derived type's table would lack LoadGame and Tick.
        Menu::DeclareMethods(table);
        table.Add("Sparkle", &FancyMenu::Sparkle);
    }

private:
    void Sparkle() { ++Sparkles; }
};

TEST(Invoke, RunsInTheFirstFrameWhoseTimeReachesTheDelay) {
    World w; // 1/60 s frames
    Menu& menu = w.Make("Menu").AddComponent<Menu>();
    w.Tick(); // frame 1, time 1/60
    menu.Invoke("LoadGame", 0.89f);
    EXPECT_TRUE(menu.IsInvoking());
    EXPECT_TRUE(menu.IsInvoking("LoadGame"));
    EXPECT_FALSE(menu.IsInvoking("Tick"));
    w.Tick(60);
    // Due at 1/60 + 0.89 s: frame 55 is the first at or past it (54/60 = 0.9 s falls short of 0.9067 s).
    EXPECT_EQ(menu.LoadFrames, (std::vector<int>{55}));
    EXPECT_FALSE(menu.InvokingWhileRunning) << "a one-shot call is no longer pending while it runs";
    EXPECT_FALSE(menu.IsInvoking());
}

TEST(Invoke, RepeatingCallsKeepTheirRateUntilCancelled) {
    World w;
    Menu& menu = w.Make("Menu").AddComponent<Menu>();
    menu.InvokeRepeating("Tick", 0.25f, 0.25f); // at time 0: due 0.25, 0.5, 0.75, ...
    w.Tick(60);
    // The due times are multiples of 0.25 s, and 0.25 * 60 = 15 frames. The first argument is the
    // initial delay, the second the interval.
    EXPECT_EQ(menu.TickFrames, (std::vector<int>{15, 30, 45, 60}));
    menu.CancelInvoke("Tick");
    EXPECT_FALSE(menu.IsInvoking("Tick"));
    // Thirty more frames would have covered the runs at 75 and 90, so an unchanged count shows
    // that the cancel held.
    w.Tick(30);
    EXPECT_EQ(menu.TickFrames.size(), 4u);
}

TEST(Invoke, CancelAllAndOnlyTheNamedOne) {
    World w;
    Menu& menu = w.Make("Menu").AddComponent<Menu>();
    menu.Invoke("LoadGame", 0.1f);
    menu.Invoke("Tick", 0.1f);
    menu.CancelInvoke("LoadGame");
    EXPECT_TRUE(menu.IsInvoking());
    w.Tick(10);
    EXPECT_TRUE(menu.LoadFrames.empty());
    EXPECT_EQ(menu.TickFrames.size(), 1u);
    menu.Invoke("LoadGame", 0.1f);
    menu.Invoke("Tick", 0.1f);
    // Without a name the call clears both pending entries of this component.
    menu.CancelInvoke();
    EXPECT_FALSE(menu.IsInvoking());
    w.Tick(10);
    EXPECT_TRUE(menu.LoadFrames.empty());
    EXPECT_EQ(menu.TickFrames.size(), 1u);
}

TEST(Invoke, UnknownMethodIsAnErrorNamingItAndNothingIsScheduled) {
    World w;
    Menu& menu = w.Make("Title").AddComponent<Menu>();
    // The capture must exist before the faulty call, since the error is logged during Invoke and
    // not when the delay runs out.
    Engine::Log::ScopedCapture capture;
    menu.Invoke("LoadGam", 1.0f);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, Engine::Log::Level::Error);
    EXPECT_EQ(capture.Count("'LoadGam'"), 1);
    // The message has to name the object as well as the method, so the faulty caller can be found.
    EXPECT_EQ(capture.Count("'Title'"), 1);
    EXPECT_FALSE(menu.IsInvoking());
}

TEST(Invoke, RunsOnDisabledComponentsAndInactiveObjectsButNotAfterDestruction) {
    World w;
    Engine::SceneObject& a = w.Make("A");
    Menu& disabled = a.AddComponent<Menu>();
    Engine::SceneObject& b = w.Make("B");
    Menu& inactive = b.AddComponent<Menu>();
    Engine::SceneObject& c = w.Make("C");
    Menu& destroyed = c.AddComponent<Menu>();
    const Engine::Ref<Menu> destroyedHandle(destroyed);
    for (Menu* menu : {&disabled, &inactive, &destroyed}) menu->Invoke("Tick", 0.05f);
    disabled.enabled = false;
    b.SetActive(false);
    // The mark is carried out at the end of the first frame, before the call falls due at 0.05 s
    // (frame 3), so the pending call must be dropped with its owner.
    Engine::Destroy(c);
    w.Tick(5);
    EXPECT_EQ(disabled.TickFrames.size(), 1u);
    EXPECT_EQ(inactive.TickFrames.size(), 1u);
    EXPECT_FALSE(destroyedHandle.IsAlive());
    // Zero covers the two calls that ran and the one whose component is gone.
    EXPECT_EQ(w.Manager.GetInvokes().GetPendingCount(), 0);
}

TEST(Invoke, DerivedTypesInheritNamedMethods) {
    World w;
    FancyMenu& fancy = w.Make("Fancy").AddComponent<FancyMenu>();
    Menu& plain = w.Make("Plain").AddComponent<Menu>();
    EXPECT_TRUE(fancy.HasMethod("LoadGame"));
    EXPECT_TRUE(fancy.HasMethod("Sparkle"));
    EXPECT_FALSE(plain.HasMethod("Sparkle")) << "tables are per type";
    EXPECT_TRUE(fancy.CallMethod("Sparkle"));
    EXPECT_FALSE(fancy.CallMethod("Missing"));
    EXPECT_EQ(fancy.GetSceneObject().SendMessage("Sparkle"), 1);
    // One run came from CallMethod and one from SendMessage; the failed call to Missing adds
    // nothing.
    EXPECT_EQ(fancy.Sparkles, 2);
    EXPECT_NE(fancy.GetTypeName().find("FancyMenu"), std::string::npos);
}

} // namespace
