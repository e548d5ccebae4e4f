#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/lib/Runtime.h"
#include "core/app/SceneLoading.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerCounter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {

// The demo as the game opens a level: boot, let the app open the game scene, then load the level by
// name through the loader the game uses (replacing the game scene, so nothing else is in the world).
class InteractionDemo : public ::testing::Test {
protected:
    void SetUp() override {
        App::RunOptions options;
        options.ContentRoot = std::string(RAMPART_SOURCE_DIR) + "/content";
        options.InMemoryStore = true;
        _runtime = std::make_unique<App::Runtime>(options);
        ASSERT_TRUE(_runtime->Boot());
        for (int frame = 0; frame < 120 && !_runtime->GetScenes().GetSceneByName("Game"); ++frame)
            _runtime->Frame();
        ASSERT_NE(_runtime->GetScenes().GetSceneByName("Game"), nullptr) << "the app opens the game first";
        ASSERT_NE(Modules::App::GetSceneLoader(), nullptr);
        Demo = Modules::App::GetSceneLoader()->LoadSceneNow("InteractionDemo");
        ASSERT_NE(Demo, nullptr);
        ASSERT_EQ(_runtime->GetScenes().GetSceneByName("Game"), nullptr);
    }

    App::Runtime& Runtime() { return *_runtime; }
    Engine::SceneObject& Object(const std::string& path) {
        Engine::SceneObject* object = Demo->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    Engine::Scene* Demo = nullptr;

private:
    std::unique_ptr<App::Runtime> _runtime;
};

TEST_F(InteractionDemo, PhysicsUsesTheLayersAndCollisionMatrixOfTheContent) {
    Engine::PhysicsWorld* world = Engine::PhysicsWorld::Current();
    ASSERT_NE(world, nullptr);
    const Engine::PhysicsSettings& settings = world->GetSettings();
    Engine::ContentErrors errors;
    const auto layers = Runtime().GetContent()->LoadLayers(errors);
    ASSERT_NE(layers, nullptr) << errors.Format();
    for (const char* name : {"Default", "UI", "Player", "Enemy", "Wall", "Ground", "Bullet", "Ladder",
                             "Barrel", "Interaction"}) {
        EXPECT_GE(settings.NameToLayer(name), 0) << name;
        EXPECT_EQ(settings.NameToLayer(name), layers->Find(name)) << name;
    }
    const auto layer = [&](const char* name) { return settings.NameToLayer(name); };
    // What the game needs: bullets and enemies reach triggers and each other, bullets pass bullets,
    // the items' activation triggers (Interaction) are reached by the archer and not by enemies, the
    // archer does not reach a ladder's climbing trigger, the UI layer takes no part in physics.
    EXPECT_FALSE(settings.GetLayerCollision(layer("Bullet"), layer("Bullet")));
    EXPECT_TRUE(settings.GetLayerCollision(layer("Bullet"), layer("Enemy")));
    EXPECT_FALSE(settings.GetLayerCollision(layer("Enemy"), layer("Interaction")));
    EXPECT_TRUE(settings.GetLayerCollision(layer("Player"), layer("Interaction")));
    EXPECT_FALSE(settings.GetLayerCollision(layer("Player"), layer("Ladder")));
    EXPECT_TRUE(settings.GetLayerCollision(layer("Bullet"), layer("Wall")));
    EXPECT_TRUE(settings.GetLayerCollision(layer("Enemy"), layer("Ladder")));
    EXPECT_TRUE(settings.GetLayerCollision(layer("Barrel"), layer("Enemy")));
    for (const auto& [name, index] : layers->GetLayers())
        EXPECT_FALSE(settings.GetLayerCollision(layer("UI"), index)) << "UI / " << name;
    // The demo's objects sit on the named layers.
    EXPECT_EQ(Object("Floor").GetLayer(), layer("Ground"));
    EXPECT_EQ(Object("TriggerZone").GetLayer(), layer("Interaction"));
    EXPECT_EQ(Object("DemoCanvas/DemoButton").GetLayer(), layer("UI"));
}

TEST_F(InteractionDemo, TheCrateFallsThroughTheTriggerZoneAndComesToRestOnTheFloor) {
    Engine::SceneObject& crate = Object("Crate");
    const auto& body = *crate.GetComponent<Engine::Rigidbody>();
    const auto& zone = *Object("TriggerZone").GetComponent<Engine::TriggerCounter>();
    const float start = crate.GetTransform().GetPosition().y;
    EXPECT_FLOAT_EQ(start, 3.0f);

    float enteredAt = -1.0f;
    float leftAt = -1.0f;
    for (int frame = 0; frame < 180; ++frame) { // 3 s at 1/60 s
        Runtime().Frame();
        const float y = crate.GetTransform().GetPosition().y;
        if (enteredAt < 0.0f && zone.GetEnterCount() > 0) enteredAt = y;
        if (leftAt < 0.0f && zone.GetExitCount() > 0) leftAt = y;
    }
    // The zone spans y 1.5 to 2, the crate is 1 m tall: it enters with its centre below 2.5 and leaves
    // with its centre below 1 (one fixed step of lag at most).
    EXPECT_LT(enteredAt, 2.5f);
    EXPECT_GT(enteredAt, 2.0f);
    EXPECT_LT(leftAt, 1.0f);
    EXPECT_GT(leftAt, 0.5f);
    EXPECT_EQ(zone.GetEnterCount(), 1);
    EXPECT_EQ(zone.GetExitCount(), 1);

    // On the floor (top at y 0): centre half a metre up, still, not knocked over.
    const glm::vec3 rest = crate.GetTransform().GetPosition();
    EXPECT_NEAR(rest.y, 0.5f, 0.03f);
    EXPECT_NEAR(rest.x, 0.0f, 0.01f);
    EXPECT_NEAR(rest.z, 0.0f, 0.01f);
    EXPECT_LT(glm::length(body.GetVelocity()), 0.05f);
    Runtime().Frames(60);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, rest.y, 0.005f) << "it stays put";
    EXPECT_EQ(zone.GetEnterCount(), 1) << "resting below the zone does not touch it";
}

TEST_F(InteractionDemo, ButtonClicksCountOnlyWhenTheyReachAnInteractableButton) {
    Engine::SceneObject& buttonObject = Object("DemoCanvas/DemoButton");
    auto& button = *buttonObject.GetComponent<Engine::Button>();
    const auto& counter = *buttonObject.GetComponent<Engine::ClickCounter>();
    Engine::SceneObject& blocker = Object("DemoCanvas/DemoBlocker");
    auto& raycaster = *Object("DemoCanvas").GetComponent<Engine::GraphicRaycaster>();
    EXPECT_FALSE(blocker.ActiveSelf());

    EXPECT_EQ(Runtime().GetUi().ClickByName("DemoButton"), Engine::ClickResult::Clicked);
    EXPECT_EQ(counter.GetClickCount(), 1);
    Runtime().Frame();
    EXPECT_EQ(counter.GetClickCount(), 1) << "one click, one count";

    struct Obstacle {
        const char* Name;
        Engine::ClickResult Result;
        std::function<void(bool)> Set; // true: in the way, false: out of it again
    };
    const Obstacle obstacles[] = {
        {"NotInteractable", Engine::ClickResult::Clicked, [&](bool on) { button.Interactable = !on; }},
        {"ButtonDisabled", Engine::ClickResult::Clicked, [&](bool on) { button.enabled = !on; }},
        {"CoveredByAPanel", Engine::ClickResult::Blocked, [&](bool on) { blocker.SetActive(on); }},
        {"RaycasterOff", Engine::ClickResult::Blocked, [&](bool on) { raycaster.enabled = !on; }},
    };
    int expected = 1;
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.Name);
        o.Set(true);
        EXPECT_EQ(Runtime().GetUi().ClickByName("DemoButton"), o.Result);
        Runtime().Frame();
        EXPECT_EQ(counter.GetClickCount(), expected);
        o.Set(false);
        EXPECT_EQ(Runtime().GetUi().ClickByName("DemoButton"), Engine::ClickResult::Clicked);
        EXPECT_EQ(counter.GetClickCount(), ++expected) << "clicks count again once it is out of the way";
    }
}

TEST_F(InteractionDemo, TheProgressBarShowsItsAuthoredValue) {
    const auto& slider = *Object("DemoCanvas/DemoBar").GetComponent<Engine::Slider>();
    EXPECT_FLOAT_EQ(slider.GetNormalizedValue(), 0.25f);
    const auto* fill = Object("DemoCanvas/DemoBar/Fill").GetComponent<Engine::RectTransform>();
    ASSERT_EQ(slider.GetFillRect(), fill);
    EXPECT_FLOAT_EQ(fill->AnchorMax.x, 0.25f);
    // The button sits 240 units above the bottom edge, centred: one pixel per unit on the 1080 x 1920 screen.
    const Engine::ScreenRect rect =
        Object("DemoCanvas/DemoButton").GetComponent<Engine::RectTransform>()->GetScreenRect();
    EXPECT_EQ(rect.Min, glm::vec2(300, 1920 - 400));
    EXPECT_EQ(rect.Max, glm::vec2(780, 1920 - 240));
}

} // namespace
