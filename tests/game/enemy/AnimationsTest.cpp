// The enemy's presentation operations, on the game's real simple-enemy template.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EnemyTestSupport.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/enemy/SpawnEnemyProcessing.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/ModelRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "view/toolbox/RagdollComponent.h"

namespace {

using namespace EnemyTest;
using Modules::RP::Enemy::SceneComponents::EnemyAnimations;

// Spawns one simple enemy from its template, calls the operations of its EnemyAnimations directly,
// and reads back what changed on the animator, renderers, texts, particle effects and ragdoll. The
// constructor leaves `entity` and `animations` set to that enemy, so each fixture test starts with
// a freshly spawned one. Two clocks move separately: Tweens() drives fades and the sinking body,
// Animator().Advance() drives clips. The last test does without the fixture and builds a world per
// enemy type to compare their looks.
struct Animations : ::testing::Test {
    // The order matters: the enemy must be spawned into a scene before the filter can find it, and
    // RunStarts() comes last so that the start callbacks see the finished enemy. The spawn check
    // is an EXPECT because GoogleTest's fatal assertions cannot be used in a constructor; after a
    // failed spawn the lookups below still run.
    Animations() {
        manager.CreateScene("Main", 1);
        EXPECT_TRUE(Modules::RP::Enemy::Systems::SpawnEnemy(world, "templates/enemies/enemy_simple",
                                                            glm::vec3(0.0f)));
        entity = world.Filter<Ecs::Inc<Enemy>>().First();
        animations = world.Get<Enemy>(entity).Animations.Get();
        manager.RunStarts();
    }
    Engine::Animator& Animator() { return *animations->_animator; }
    Engine::SceneObject& Root() { return animations->GetSceneObject(); }
    // Advances in steps of 1/60 s, as a running game would, instead of one large jump. The added
    // 0.5 rounds to the nearest step: 0.9 s gives 54.5, cut to 54 updates. Clips do not move here.
    void Tweens(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) tweens.Update(1.0f / 60.0f);
    }

    Engine::SceneManager manager;
    Engine::TweenManager tweens;
    // Built from `manager`, so it has to stay declared after it; members are constructed in
    // declaration order and destroyed in reverse.
    GameContent content{manager};
    Ecs::World world;
    int entity = -1;
    EnemyAnimations* animations = nullptr;
};

TEST_F(Animations, ClimbLeansTheModelOnlyOnALadder) {
    struct Case {
        bool climbing, onLadder;
        glm::vec3 position, angles;
    };
    // Both flags are needed for the lean. The second row climbs without a ladder and stays
    // upright, yet its climb parameter must still be true, because that parameter follows the
    // first flag alone.
    const std::vector<Case> cases = {
        {true, true, {0.0f, -0.85f, -0.5f}, {30.0f, 0.0f, 0.0f}},
        {true, false, glm::vec3(0.0f), glm::vec3(0.0f)},
        {false, true, glm::vec3(0.0f), glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.climbing << c.onLadder);
        animations->OnClimb(true, true); // lean first, so that a reset shows
        animations->OnClimb(c.climbing, c.onLadder);
        const Engine::Transform& visual = animations->_visual->GetTransform();
        EXPECT_NEAR(glm::distance(visual.GetLocalPosition(), c.position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(visual.GetLocalEulerAngles(), c.angles), 0.0f, 1e-3f);
        EXPECT_EQ(Animator().GetBool(animations->_climbKey), c.climbing);
    }
}

TEST_F(Animations, RunTempoIsTheDrawnBaseSpeedTimesTheFactor) {
    const float base = animations->GetInitSpeed();
    EXPECT_GE(base, animations->_speedRange.x);
    EXPECT_LE(base, animations->_speedRange.y);
    EXPECT_FLOAT_EQ(Animator().GetFloat(animations->_runSpeedMultiplier), base);
    // The factor applies to the drawn base, not to the current value. With a base of 1.2, a factor
    // of 0.5 gives 0.6, and 1.0 then gives 1.2 again; multiplying the current value would leave it
    // at 0.6.
    animations->ChangeAnimationSpeed(0.5f);
    EXPECT_FLOAT_EQ(Animator().GetFloat(animations->_runSpeedMultiplier), base * 0.5f);
    animations->ChangeAnimationSpeed(1.0f);
    EXPECT_FLOAT_EQ(Animator().GetFloat(animations->_runSpeedMultiplier), base);
}

TEST_F(Animations, ParametersFollowTheirOperations) {
    animations->OnLadderHold(true);
    EXPECT_TRUE(Animator().GetBool(animations->_ladderHold));
    animations->OnAttack();
    EXPECT_TRUE(Animator().GetBool(animations->_attackKey));
    animations->OnWinAfterClimb();
    EXPECT_TRUE(Animator().GetBool(animations->_winAfterClimbKey));
    animations->OnWin();
    // Which win key gets set is left open; the test counts them and requires exactly one. The
    // animator is not advanced between these calls, so no state change can consume a parameter
    // before it is read.
    int set = 0;
    for (const std::string& key : animations->_winKeys) set += Animator().GetBool(key) ? 1 : 0;
    EXPECT_EQ(set, 1);
    animations->_winKeys.clear();
    animations->OnWin(); // nothing to set, nothing breaks
}

TEST_F(Animations, AttackClipRaisesTheStrikeAtItsHitMoment) {
    animations->OnAttack();
    Animator().Advance(0.01f); // into the attack state
    // Both loops stop as soon as the signal appears, so a strike that comes too early fails the
    // next check instead of being passed over. With the step above, this loop ends about 0.21 s
    // after the attack began and the second by 0.51 s, so the hit moment must lie between them.
    for (int i = 0; i < 20 && !world.Has<AttackedSignal>(entity); ++i) Animator().Advance(0.01f);
    EXPECT_FALSE(world.Has<AttackedSignal>(entity)); // 0.2 s in: before the hit moment
    for (int i = 0; i < 30 && !world.Has<AttackedSignal>(entity); ++i) Animator().Advance(0.01f);
    EXPECT_TRUE(world.Has<AttackedSignal>(entity));
}

TEST_F(Animations, FrostSwapsTheBodyMaterial) {
    animations->OnFrost();
    EXPECT_EQ(animations->_renderer->Material, animations->_frozenMat);
    animations->OnUnfrost();
    EXPECT_EQ(animations->_renderer->Material, animations->_normalMat);
    // Without this, a template that used one material for both looks would pass the two checks
    // above.
    EXPECT_NE(animations->_normalMat, animations->_frozenMat);
}

TEST_F(Animations, DeathSwitchesOffFreezesAndSinks) {
    auto* ragdoll = Root().GetComponent<Modules::Toolbox::RagdollComponent>();
    ASSERT_NE(ragdoll, nullptr);
    // The ragdoll is let loose and the health bar shown first, so that the later freeze and hiding
    // are real changes and not the starting state.
    ragdoll->ToggleRagdoll(true);
    animations->_hpBar->SetActive(true);
    Root().GetTransform().SetPosition({2.0f, 0.0f, 1.0f});
    // The 1.0 is a delay in seconds before the body freezes and sinks: nothing has moved at 0.9 s,
    // the sinking is under way at 1.5 s, and by 2.1 s the body has reached its final depth of 2.5
    // units. The components checked next are switched off at once, without any tween update.
    animations->OnDeath(1.0f, ragdoll);
    EXPECT_FALSE(Animator().enabled);
    EXPECT_FALSE(animations->_collider->enabled);
    EXPECT_FALSE(animations->_agent->enabled);
    EXPECT_FALSE(animations->_hpBar->ActiveSelf());
    for (const auto& renderer : animations->_renderers) EXPECT_EQ(renderer->Material, animations->_dead);
    Tweens(0.9f);
    EXPECT_FALSE(ragdoll->RagdollRigidbodies.front()->IsKinematic); // still tumbling
    EXPECT_FLOAT_EQ(Root().GetTransform().GetPosition().y, 0.0f);
    Tweens(0.6f);
    EXPECT_TRUE(ragdoll->RagdollRigidbodies.front()->IsKinematic); // frozen where it lies
    EXPECT_LT(Root().GetTransform().GetPosition().y, 0.0f);
    Tweens(0.6f);
    EXPECT_NEAR(Root().GetTransform().GetPosition().y, -2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Root().GetTransform().GetPosition().x, 2.0f);
}

TEST_F(Animations, CritTextFlashesThenHides) {
    Engine::Text& label = *animations->_showOnCrit;
    animations->OnCrit();
    EXPECT_FLOAT_EQ(label.GetAlpha(), 0.0f);
    // At 0.25 s the text is fully visible, which makes it the point where a second crit interrupts
    // a flash in progress.
    Tweens(0.25f);
    EXPECT_FLOAT_EQ(label.GetAlpha(), 1.0f);
    animations->OnCrit(); // a second crit completes the first and starts again
    EXPECT_FLOAT_EQ(label.GetAlpha(), 0.0f);
    Tweens(1.1f);
    EXPECT_FLOAT_EQ(label.GetAlpha(), 0.0f);
    // The scale must return to one even after an interrupted flash; otherwise repeated crits would
    // leave the text at a wrong size.
    EXPECT_NEAR(glm::distance(label.GetTransform().GetLocalScale(), glm::vec3(1.0f)), 0.0f, 1e-4f);
}

TEST_F(Animations, HeadshotEffectPlaysDetachedAndIsOptional) {
    Engine::ParticleSystem& effect = *animations->_showOnHeadshot;
    animations->OnHeadshoot();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.GetTransform().GetParent(), nullptr);
    // An enemy without this effect must still accept a headshot; the call below passes if it does
    // not crash.
    animations->_showOnHeadshot = nullptr;
    animations->OnHeadshoot();
}

TEST_F(Animations, AHeadshotSaysSoAndHidesTheWordAgain) {
    Engine::Text* label = animations->_headshotText.Get();
    ASSERT_NE(label, nullptr) << "the shipped enemy names its headshots";
    EXPECT_NE(label, animations->_showOnCrit.Get());
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0.0f);
    animations->OnHeadshoot();
    Tweens(0.25f);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(animations->_showOnCrit->GetAlpha(), 0.0f) << "the crit text stays hidden";
    Tweens(1.0f);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0.0f);
}

TEST_F(Animations, AHitFlashesTheBodyWhiteAndDeathBurstsWhereItFell) {
    // The loops over the renderers would pass without checking anything if the list were empty.
    ASSERT_FALSE(animations->_renderers.empty());
    for (const auto& renderer : animations->_renderers) EXPECT_EQ(renderer->GetFlashAmount(), 0.0f);
    animations->OnHit(0.5f);
    for (const auto& renderer : animations->_renderers) EXPECT_GT(renderer->GetFlashAmount(), 0.9f);

    Engine::ParticleSystem* burst = animations->_deathFx.Get();
    ASSERT_NE(burst, nullptr) << "the shipped enemy has a death burst";
    Root().GetTransform().SetPosition({3.0f, 0.0f, -4.0f});
    // Read after the enemy is moved and before it dies, while the burst is still attached. At 1.5
    // s the body is already sinking, so an effect that was still a child would have left this
    // position.
    const glm::vec3 where = burst->GetTransform().GetPosition();
    animations->OnDeath(1.0f, Root().GetComponent<Modules::Toolbox::RagdollComponent>());
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->GetTransform().GetParent(), nullptr) << "it stays while the body sinks";
    Tweens(1.5f);
    EXPECT_EQ(burst->GetTransform().GetPosition(), where);
}

// Every enemy type of the game, as shipped: a posed body model of its own look, driven by its animator,
// with a shadow, and a head model.
TEST(EnemyLooks, EveryTypeHasItsOwnAnimatedModel) {
    const char* types[] = {"enemy_simple", "enemy_runner", "enemy_ladder", "enemy_tutorial",
                           "enemy_armor1", "enemy_armor2", "enemy_armor3"};
    std::set<std::pair<std::string, std::string>> looks;
    for (const char* type : types) {
        SCOPED_TRACE(type);
        // Each type gets its own scene and world, so First() can find no enemy left over from the
        // previous type.
        Engine::SceneManager manager;
        manager.CreateScene("Main", 1);
        GameContent content{manager};
        Ecs::World world;
        ASSERT_TRUE(Modules::RP::Enemy::Systems::SpawnEnemy(world, std::string("templates/enemies/") + type,
                                                            glm::vec3(0.0f)));
        const int entity = world.Filter<Ecs::Inc<Enemy>>().First();
        EnemyAnimations* animations = world.Get<Enemy>(entity).Animations.Get();
        // The enemy holds its body as a general renderer; the cast gives null if the template uses
        // another kind, and the assertion then stops before the model is read.
        auto* body = dynamic_cast<Engine::ModelRenderer*>(animations->_renderer.Get());
        ASSERT_NE(body, nullptr) << "the body is a model";
        ASSERT_NE(body->Model, nullptr);
        EXPECT_EQ(body->Animator.Get(), animations->_animator.Get()) << "its limbs follow the enemy's animator";
        EXPECT_FALSE(body->WalkStates.empty());
        EXPECT_GT(body->Shadow, 0.0f);
        EXPECT_TRUE(std::any_of(body->Model->Parts.begin(), body->Model->Parts.end(),
                                [](const Engine::ModelPart& part) { return part.Role == Engine::Limb::LeftLeg; }));
        // The size check guards the index below. The second entry is taken as the head, so the
        // order of this list in the templates matters.
        ASSERT_EQ(animations->_renderers.size(), 2u);
        auto* head = dynamic_cast<Engine::ModelRenderer*>(animations->_renderers[1].Get());
        ASSERT_NE(head, nullptr);
        ASSERT_NE(head->Model, nullptr);
        // A look is the body model with its material, paired with the head model. Two types may
        // therefore share both models as long as their body materials differ; a missing material
        // counts as an empty address.
        looks.insert({body->Model->GetAddress() + " " + (body->Material ? body->Material->GetAddress() : ""),
                      head->Model->GetAddress()});
    }
    EXPECT_EQ(looks.size(), std::size(types)) << "no two types look the same";
}

} // namespace
