#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestSupport.h"
#include "support/AllocationCounting.h"

namespace {

// Notes, without allocating, which objects a component heard leave its trigger.
class ExitNotes : public Engine::Component {
public:
    explicit ExitNotes(std::vector<const Engine::SceneObject*>& notes) : _notes(notes) {}
    void OnTriggerExit(Engine::Collider& other) override { _notes.push_back(&GetSceneObject()); (void)other; }

private:
    std::vector<const Engine::SceneObject*>& _notes;
};

// A trigger switched off while many bodies stand in it ends every touch (more than a handful fit on the
// stack), in the bodies' joining order, and once warm that makes no heap allocation.
TEST(Triggers, SwitchingOffATriggerWithManyTouchesEndsThemInOrderWithoutAllocating) {
    constexpr int kBodies = 20;
    PhysicsTest::World w;
    std::vector<const Engine::SceneObject*> notes;
    notes.reserve(kBodies * 8);
    std::vector<const Engine::SceneObject*> joined;
    for (int i = 0; i < kBodies; ++i) {
        auto& sphere = w.Sphere("Body" + std::to_string(i), {-1.9f + 0.2f * static_cast<float>(i), 0.0f, 0.0f}, 0.1f);
        auto& body = sphere.GetSceneObject().AddComponent<Engine::Rigidbody>();
        body.IsKinematic = true;
        body.UseGravity = false;
        sphere.GetSceneObject().AddComponent<ExitNotes>(notes);
        joined.push_back(&sphere.GetSceneObject());
    }
    auto& gate = w.Box("Gate", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    w.Tick(2);
    ASSERT_EQ(w.Physics.GetTouchingPairCount(), kBodies);
    for (int warm = 0; warm < 3; ++warm) {
        gate.enabled = false;
        w.Tick();
        gate.enabled = true;
        w.Tick(2);
    }
    ASSERT_EQ(w.Physics.GetTouchingPairCount(), kBodies);

    notes.clear();
    TestAllocations::Scope count;
    gate.enabled = false;
    w.Tick();
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(notes, joined);
    EXPECT_EQ(w.Physics.GetTouchingPairCount(), 0);
}

// Bodies that keep moving inside a trigger are measured afresh every step. Once a crowd of them has
// been inside, a crowd a little larger than any before must find room in the kept lists: a pile-up
// that grows by a few touches now and then does not allocate in a steady frame.
TEST(Triggers, ACrowdOfMovingBodiesSlightlyLargerThanBeforeTouchesWithoutAllocating) {
    constexpr int kBodies = 40;
    constexpr int kFirst = 30;
    PhysicsTest::World w;
    std::vector<Engine::Transform*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        auto& sphere = w.Sphere("Body" + std::to_string(i), {100.0f + static_cast<float>(i), 0.0f, 0.0f}, 0.1f);
        auto& body = sphere.GetSceneObject().AddComponent<Engine::Rigidbody>();
        body.IsKinematic = true;
        body.UseGravity = false;
        bodies.push_back(&sphere.GetSceneObject().GetTransform());
    }
    w.Box("Gate", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    int step = 0;
    // The first `inside` bodies stand in the gate, each shifting a little every step so none sleeps.
    const auto play = [&](int inside, int frames) {
        for (int f = 0; f < frames; ++f, ++step) {
            const float wobble = 0.05f * static_cast<float>(step % 2);
            for (int i = 0; i < kBodies; ++i) {
                const float x = i < inside ? -1.9f + 0.09f * static_cast<float>(i) + wobble
                                           : 100.0f + static_cast<float>(i);
                bodies[static_cast<std::size_t>(i)]->SetPosition({x, wobble, 0.0f});
            }
            w.Tick();
        }
    };
    play(kFirst, 10);
    ASSERT_EQ(w.Physics.GetTouchingPairCount(), kFirst);

    TestAllocations::Scope count;
    play(kFirst + 4, 4);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(w.Physics.GetTouchingPairCount(), kFirst + 4);
}

} // namespace
