/*
 * Checks that an effect can be cut loose from its parent object and started, so that it finishes
 * where it was even when the parent moves or is destroyed. The first test builds a moved, turned
 * and scaled parent, records the child's world pose, detaches it and compares the pose after each
 * change to the parent. The second passes missing effects in three forms and expects no action.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "feedback/Misc.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace {

using Modules::RP::Misc;

// Stands in for a particle system: something on an object that can be started.
class TestEffect : public Engine::Component {
public:
    void Play() { ++Plays; }
    int Plays = 0;
};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(DetachAndPlay, TheEffectOutlivesAndStaysBehindItsFormerParent) {
    Engine::SceneManager scenes;
    scenes.CreateScene("Game", 1);
    Engine::Loop loop(scenes);
    Engine::SceneObject& enemy = scenes.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({4.0f, 0.0f, -10.0f});
    enemy.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // A scale of 2 turns the child's local offset (0, 1, 0.5) into (0, 2, 1) before the parent's
    // turn and position apply, so merely clearing the parent would visibly move the effect.
    enemy.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Engine::SceneObject& blood = scenes.CreateObject("Blood", &enemy);
    blood.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.5f});
    TestEffect& effect = blood.AddComponent<TestEffect>();
    const glm::vec3 where = blood.GetTransform().GetPosition();
    const glm::quat turned = blood.GetTransform().GetRotation();

    Misc::DetachAndPlay(&effect);
    EXPECT_EQ(effect.Plays, 1);
    EXPECT_EQ(blood.GetParent(), nullptr);
    ExpectNear(blood.GetTransform().GetPosition(), where);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(blood.GetTransform().GetRotation(), turned)), 1.0f, 1e-4f);
    ExpectNear(blood.GetTransform().GetLossyScale(), glm::vec3(2.0f));

    enemy.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    enemy.GetTransform().SetLocalScale(glm::vec3(0.1f));
    ExpectNear(blood.GetTransform().GetPosition(), where);

    // The handle can be asked whether the effect is alive, which a plain reference could not tell
    // after the destruction.
    const Engine::Ref<TestEffect> handle(effect);
    Engine::Destroy(enemy);
    loop.Tick();
    ASSERT_TRUE(handle.IsAlive());
    ExpectNear(handle->GetTransform().GetPosition(), where);
    EXPECT_EQ(handle->Plays, 1);
}

TEST(DetachAndPlay, AMissingEffectDoesNothing) {
    Engine::SceneManager scenes;
    scenes.CreateScene("Game", 1);
    Engine::SceneObject& enemy = scenes.CreateObject("Enemy");
    Engine::SceneObject& blood = scenes.CreateObject("Blood", &enemy);
    Engine::Ref<TestEffect> gone(blood.AddComponent<TestEffect>());
    scenes.DestroyImmediate(blood);
    Misc::DetachAndPlay(gone);
    // The cast gives the null a component type, which a bare nullptr lacks.
    Misc::DetachAndPlay(static_cast<TestEffect*>(nullptr));
    Misc::DetachAndPlay(Engine::Ref<TestEffect>());
    EXPECT_EQ(enemy.GetChildCount(), 0);
}

} // namespace
