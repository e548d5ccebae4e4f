// Attacks on the archer, damage to enemies, armour and death.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestSupport.h"
#include "feedback/VibroSettings.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/enemy/EnemyArmorBreak.h"
#include "game/enemy/EnemyAttackEvent.h"
#include "game/enemy/EnemyAttackedProcessing.h"
#include "game/enemy/EnemyCanAttackTracker.h"
#include "game/enemy/EnemyDestroyer.h"
#include "game/enemy/EnemyHittedProcessing.h"
#include "game/player/Components.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Haptics.h"
#include "utils/Components.h"
#include "view/toolbox/Components.h"
#include "view/toolbox/RagdollComponent.h"

namespace {

using namespace EnemyTest;
using Modules::RP::Components::DestroySignal;
using Modules::RP::Data::EnemyTypes;
using Modules::RP::Enemy::SceneComponents::EnemyAnimations;
using Modules::RP::Enemy::SceneComponents::EnemyArmorBreak;
using Modules::RP::InteractionObject::Components::Climbing;
using Modules::RP::Player::Components::Player;
using Modules::RP::Shooting::Components::BulletHittedEnemySignal;
using Modules::RP::Shooting::Components::HittedSignal;

// An animator with an attack trigger, so that attack starts can be counted.
std::shared_ptr<Engine::AnimatorController> AttackController() {
    // Idle is the one state, so the trigger has nowhere to lead. Once set, it stays set until a
    // test clears it, which lets a test see an attack some frames later.
    Engine::AnimatorControllerDefinition definition;
    definition.Parameters.push_back({"Attack", Engine::AnimatorParameterType::Trigger, 0.0});
    Engine::AnimatorLayerDef layer;
    layer.Name = "Base";
    layer.DefaultState = "Idle";
    layer.States.push_back({"Idle", 1.0f, true, 1.0f, "", {}});
    definition.Layers.push_back(layer);
    return std::make_shared<Engine::AnimatorController>(definition);
}

// Kept apart from the fixture so that table tests can build a fresh world for each case. The
// systems are added before Init, and damage and the destroyer take part in the same Run, so a
// lethal hit can be followed through to removal in one frame.
struct CombatWorld : EnemyWorld {
    CombatWorld() {
        game.Add<Modules::RP::Enemy::Systems::EnemyAttackedProcessing>();
        game.Add<Modules::RP::Enemy::Systems::EnemyCanAttackTracker>(0.15f);
        hitted = &game.Add<Modules::RP::Enemy::Systems::EnemyHittedProcessing>();
        game.Add<Modules::RP::Enemy::Systems::EnemyDestroyer>();
        Init();
        archer = Bound("Archer", {0.0f, 5.0f, 0.0f});
        world.Add<Player>(archer);
    }
    // An enemy with animations (an animator with an attack trigger) aimed at `target`.
    int Attacker(glm::vec3 position, int target) {
        // Both halves of the target are filled from `target`, so that entity must already have a
        // SceneView, as those made by Bound do. The packed entity says who is attacked and the
        // transform says where.
        const int entity = MakeEnemy(position);
        Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(entity).SceneObject;
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.Controller = controller;
        auto& animations = object.AddComponent<EnemyAnimations>();
        animations._animator = animator;
        animations._attackKey = "Attack";
        world.Get<Enemy>(entity).Animations = animations;
        auto& targeted = world.Add<TargetedEntity>(entity);
        targeted.TargetEntity = world.PackEntity(target);
        targeted.Target = world.Get<Modules::ViewHub::SceneView>(target).Transform;
        return entity;
    }
    // Reading the trigger does not reset it. A test that counts attacks must call ClearAttack
    // after each one it sees, or a single attack would be counted on each later frame.
    bool AttackSet(int entity) {
        return world.Get<Modules::ViewHub::SceneView>(entity)
            .SceneObject->GetComponent<Engine::Animator>()
            ->GetBool("Attack");
    }
    void ClearAttack(int entity) {
        world.Get<Modules::ViewHub::SceneView>(entity)
            .SceneObject->GetComponent<Engine::Animator>()
            ->ResetTrigger("Attack");
    }

    // Built before the constructor body runs and shared by the enemies that Attacker makes.
    // Whether an attack has started is still read from each enemy's own Animator.
    std::shared_ptr<Engine::AnimatorController> controller = AttackController();
    Modules::RP::Enemy::Systems::EnemyHittedProcessing* hitted = nullptr;
    int archer = -1;
};

struct Combat : ::testing::Test, CombatWorld {};

TEST_F(Combat, AttacksOnlyNearTheArchersHeightAndWithinRange) {
    struct Case {
        glm::vec3 offset;
        bool attacks;
    };
    const std::vector<Case> cases = {
        {{1.0f, 0.0f, 0.0f}, true},   {{0.0f, 0.49f, 1.0f}, true}, {{0.0f, 0.5f, 0.0f}, false},
        {{0.0f, -0.5f, 0.0f}, false}, {{1.5f, 0.0f, 0.0f}, true},  {{1.2f, 0.0f, 1.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << " " << c.offset.y << " " << c.offset.z);
        CombatWorld w;
        const int enemy = w.Attacker(glm::vec3(0.0f, 5.0f, 0.0f) + c.offset, w.archer);
        w.Frame();
        EXPECT_EQ(w.AttackSet(enemy), c.attacks);
        // The clock starts at 10 s and the reload is 1 s, so a last attack time of 0 does not hold
        // back the first attack. An attack stores the time of its frame, about 10.017, and an
        // enemy that does not attack leaves the value at 0.
        EXPECT_FLOAT_EQ(w.world.Get<Reload>(enemy).LastAttackTime, c.attacks ? w.time.Time : 0.0f);
    }
}

TEST_F(Combat, AttacksAtMostOncePerReloadAndNeverWhileClimbingOrAtOthers) {
    // The first attack comes on the first frame, at about 10.017 s, and the next two follow at
    // about 11.017 and 12.017. A fourth would be due at about 13.017, just after the 180 frames
    // end at 13.0.
    const int enemy = Attacker({1.0f, 5.0f, 0.0f}, archer);
    int attacks = 0;
    for (int frame = 0; frame < 180; ++frame) { // 3 s
        Frame();
        if (AttackSet(enemy)) {
            ++attacks;
            ClearAttack(enemy);
        }
    }
    EXPECT_EQ(attacks, 3);

    // The bystander shares the archer's position, so height and range allow the attack and only
    // the identity of the target rules it out. The climber aims at the archer, so there Climbing
    // alone is the obstacle.
    const int bystander = Bound("Other", {0.0f, 5.0f, 0.0f});
    const int other = Attacker({1.0f, 5.0f, 0.0f}, bystander); // not the archer
    const int climber = Attacker({1.0f, 5.0f, 0.0f}, archer);
    world.Add<Climbing>(climber);
    // Twice the reload time, with no clearing in between, so an attack at any moment of the run
    // would still show in the trigger.
    RunFor(2.0f);
    EXPECT_FALSE(AttackSet(other));
    EXPECT_FALSE(AttackSet(climber));
}

// Two enemies strike the same archer before one Run. The result is a single signal holding 20, the
// damage of the later enemy, and neither the weak one's 7 nor the sum of 27.
TEST_F(Combat, StrikeHitsTheArcherWithTheLastEnemysDamageOnly) {
    const int weak = Attacker({1.0f, 5.0f, 0.0f}, archer);
    const int strong = MakeEnemy({1.0f, 5.0f, 0.0f});
    // Both enemies point at the shared enemyConfig, so the stronger damage goes into a copy. The
    // enemy keeps a bare pointer to it, so the copy must outlive the frames run below.
    Modules::RP::Data::EnemyConfig heavy = enemyConfig;
    heavy.Damage = 20.0f;
    world.Get<Enemy>(strong).Config = &heavy;
    auto& targeted = world.Add<TargetedEntity>(strong);
    targeted.TargetEntity = world.PackEntity(archer);
    // The clip event of both enemies lands between frames.
    auto& event = world.Get<Modules::ViewHub::SceneView>(weak)
                      .SceneObject->AddComponent<Modules::RP::Enemy::ViewComponents::EnemyAttackEvent>();
    // The component is given its entity and world before OnAttack is called, in place of the
    // set-up that a spawned enemy would get.
    event.EntityInit(weak, world, true);
    event.OnAttack();
    // Get adds the component when the entity lacks it, so this line alone raises the signal. The
    // same trick is used for the other signals in these tests.
    world.Get<AttackedSignal>(strong);
    // Run is called directly because Frame would delete EnemyHittedSignal before it could be
    // checked. The Frame further down then shows that the signal does not outlast its frame.
    game.Run();
    ASSERT_TRUE(world.Has<EnemyHittedSignal>(archer));
    EXPECT_FLOAT_EQ(world.Get<EnemyHittedSignal>(archer).Damage, 20.0f);
    Frame();
    EXPECT_FALSE(world.Has<EnemyHittedSignal>(archer));
}

// One hit is already a signal on the enemy and the other arrives through an arrow on its own
// entity. Health goes 10 - 4 = 6, then 6 - 6 = 0, and exactly zero counts as dead. The enemy's
// signal ends up holding the arrow's 6, so the first 4 must be applied before it is overwritten.
TEST_F(Combat, HitsLowerHealthAndTwoLethalHitsInOneFrameKillOnce) {
    Modules::VibroService::VibroSettings::SetVibroEnabled(true);
    // The haptics setting and counter are shared by the whole process, so vibration is switched on
    // explicitly and the check uses the difference from this starting count.
    const int haptics = Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Rigid);
    const int coins = wallets->Player().Amount();
    const int enemy = MakeEnemy({0.0f, 0.0f, -5.0f});
    world.Add<Modules::Toolbox::RagdollRef>(enemy);
    world.Get<HittedSignal>(enemy).CustomDamage = 4.0f; // a barrel
    auto& arrow = world.Get<BulletHittedEnemySignal>(world.NewEntity());
    arrow.Enemy = world.PackEntity(enemy);
    arrow.CustomDamage = 6.0f;
    game.Run();
    EXPECT_FALSE(world.Has<Enemy>(enemy)); // 10 HP - 4 - 6: dead, removed by the destroyer in the frame
    EXPECT_EQ(world.GetPool<DestroySignal>().Count(), 1);
    EXPECT_TRUE(world.Has<HittedSignal>(enemy));
    EXPECT_FLOAT_EQ(world.Get<HittedSignal>(enemy).CustomDamage, 6.0f);
    EXPECT_EQ(wallets->Player().Amount() - coins, enemyConfig.CoinsForKill);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Rigid) - haptics, 1);
    // The bare Run above cleared nothing, so this frame still meets the old hit and destroy
    // signals. The entity has no Enemy component by now and must not pay out a second time.
    Frame();
    game.Run(); // no signals left: nothing more happens
    EXPECT_EQ(wallets->Player().Amount() - coins, enemyConfig.CoinsForKill);
}

// A custom damage of zero or less falls back to the configured 10 with a multiplier of 1, giving
// 100 - 10 = 90. Health is not clamped: 100 - 999 = -899. Unlike the enemy in the test above,
// these have no RagdollRef, and their Enemy component can still be read after a lethal hit.
TEST_F(Combat, DamageWithoutCustomValueIsTheArchersAndHeadshotsKill) {
    struct Case {
        float custom;
        float expectedHP;
    };
    enemyConfig.HP = 100.0f;
    for (const Case c : {Case{0.0f, 90.0f}, Case{-3.0f, 90.0f}, Case{25.0f, 75.0f}, Case{999.0f, -899.0f}}) {
        SCOPED_TRACE(c.custom);
        CombatWorld w;
        // Must come before MakeEnemy, which copies the configured health into CurrentHP.
        w.enemyConfig.HP = 100.0f;
        const int enemy = w.MakeEnemy({0.0f, 0.0f, 0.0f});
        auto& arrow = w.world.Get<BulletHittedEnemySignal>(w.world.NewEntity());
        arrow.Enemy = w.world.PackEntity(enemy);
        arrow.CustomDamage = c.custom;
        w.game.Run();
        EXPECT_FLOAT_EQ(w.world.Get<Enemy>(enemy).CurrentHP, c.expectedHP);
        EXPECT_EQ(w.world.Has<DestroySignal>(enemy), c.expectedHP <= 0.0f);
    }
}

// The first arrow names a live entity without an Enemy component, the second an id that this world
// never handed out. The checks use Has, because Get would add the very signal being looked for.
TEST_F(Combat, HitOnADeadOrGoneEnemyIsIgnored) {
    const int body = Bound("Body", glm::vec3(0.0f)); // no Enemy any more
    auto& arrow = world.Get<BulletHittedEnemySignal>(world.NewEntity());
    arrow.Enemy = world.PackEntity(body);
    auto& stale = world.Get<BulletHittedEnemySignal>(world.NewEntity());
    stale.Enemy = {12345, 1};
    game.Run();
    EXPECT_FALSE(world.Has<HittedSignal>(body));
    EXPECT_FALSE(world.Has<DestroySignal>(body));
}

// The bar starts hidden and full. A hit of 4 shows it and starts a move from 10 to 6 that is still
// under way after 0.1 s and done by 0.3 s. Frame is needed here because a bare Run does not
// advance the tweens.
TEST_F(Combat, HealthBarShowsAndAnimatesToTheNewHealth) {
    const int enemy = MakeEnemy({0.0f, 0.0f, 0.0f});
    Engine::SceneObject& barObject = manager.CreateObject("Bar");
    auto& bar = barObject.AddComponent<Engine::Slider>();
    bar.SetMaxValue(10.0f);
    bar.SetValue(10.0f);
    barObject.SetActive(false);
    world.Get<Enemy>(enemy).HPBar = bar;
    world.Get<HittedSignal>(enemy).CustomDamage = 4.0f;
    Frame(0.1f);
    EXPECT_TRUE(barObject.ActiveSelf());
    EXPECT_GT(bar.GetValue(), 6.0f);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 6.0f);
}

// The destroy signal is raised by hand, so no damage is involved. The entity outlives its Enemy
// component: it stays as a body with a DestroyTag, and its limb goes from kinematic without
// gravity to falling freely.
TEST_F(Combat, DeathThrowsTheRagdollAndRemovesTheBodyLater) {
    config.OnKillRagdollForcePush = {0.0f, 4.0f, -6.0f};
    const int coins = wallets->Player().Amount();
    const int enemy = MakeEnemy({0.0f, 0.0f, 0.0f});
    Engine::SceneObject& object = *world.Get<Modules::ViewHub::SceneView>(enemy).SceneObject;
    Engine::SceneObject& limb = manager.CreateObject("Limb", &object);
    auto& body = limb.AddComponent<Engine::Rigidbody>();
    body.IsKinematic = true;
    body.UseGravity = false;
    auto& ragdoll = object.AddComponent<Modules::Toolbox::RagdollComponent>();
    ragdoll.RagdollRigidbodies = {body};
    ragdoll.EntityInit(enemy, world, true);
    world.Get<DestroySignal>(enemy);
    game.Run();
    EXPECT_FALSE(world.Has<Enemy>(enemy));
    ASSERT_TRUE(world.Has<Modules::Utils::DestroyTag>(enemy));
    EXPECT_FLOAT_EQ(world.Get<Modules::Utils::DestroyTag>(enemy).DestroyTime, 4.0f);
    EXPECT_FALSE(body.IsKinematic);
    EXPECT_TRUE(body.UseGravity);
    EXPECT_EQ(wallets->Player().Amount() - coins, enemyConfig.CoinsForKill);
}

// Armour is tested on plain scene objects with no ECS world. The scene has to exist before Make
// creates anything in it.
struct Armour : ::testing::Test {
    Armour() { manager.CreateScene("Main", 1); }
    // An armour component of `type` with a helmet, an axe and two shield pieces.
    EnemyArmorBreak& Make(EnemyTypes type) {
        Engine::SceneObject& enemy = manager.CreateObject("Enemy");
        auto& armour = enemy.AddComponent<EnemyArmorBreak>();
        armour._type = type;
        auto piece = [&](const char* name) {
            // A piece starts as a kinematic child of the enemy, the opposite of what Off looks for
            // on both counts, so a piece that has merely lost its parent does not pass as broken
            // off.
            auto& body = manager.CreateObject(name, &enemy).AddComponent<Engine::Rigidbody>();
            body.IsKinematic = true;
            return Engine::Ref<Engine::Rigidbody>(body);
        };
        armour._helmet = piece("Helmet");
        armour._axe = piece("Axe");
        armour._shield = {piece("Shield1"), piece("Shield2")};
        return armour;
    }
    static bool Off(const Engine::Ref<Engine::Rigidbody>& piece) {
        return piece->GetTransform().GetParent() == nullptr && !piece->IsKinematic;
    }
    Engine::SceneManager manager;
};

// Thresholds are inclusive: the Armor1 helmet holds at 0.51 and goes at 0.5. The type decides
// which pieces can go at all, and Simple loses none even at 0. One large drop can pass several
// thresholds, as Armor2 at 0.3 loses axe and helmet in the same call.
TEST_F(Armour, PiecesBreakOffAtTheirThresholdsOnce) {
    struct Case {
        EnemyTypes type;
        float fraction;
        bool helmet, axe, shield;
    };
    const std::vector<Case> cases = {
        {EnemyTypes::Armor2, 0.7f, false, false, false}, {EnemyTypes::Armor2, 0.66f, false, true, false},
        {EnemyTypes::Armor2, 0.3f, true, true, false},   {EnemyTypes::Armor1, 0.51f, false, false, false},
        {EnemyTypes::Armor1, 0.5f, true, false, false},  {EnemyTypes::Armor3, 0.5f, false, false, true},
        {EnemyTypes::Armor3, 0.0f, false, false, true},  {EnemyTypes::Simple, 0.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.fraction);
        EnemyArmorBreak& armour = Make(c.type);
        armour.TryBreak(c.fraction);
        EXPECT_EQ(Off(armour._helmet), c.helmet);
        EXPECT_EQ(Off(armour._axe), c.axe);
        EXPECT_EQ(Off(armour._shield[0]) && Off(armour._shield[1]), c.shield);
    }
}

TEST_F(Armour, ThresholdPassedEarlierDoesNotFireAgain) {
    EnemyArmorBreak& armour = Make(EnemyTypes::Armor2);
    armour.TryBreak(0.6f); // the axe goes
    // The axe is put back by hand. 0.4 is below its threshold too, so it would fly off again if
    // the component did not remember that this threshold had fired. The helmet stays because 0.4
    // is still above its own.
    armour._axe->GetTransform().SetParent(&armour.GetTransform());
    armour._axe->IsKinematic = true;
    armour.TryBreak(0.4f);
    EXPECT_FALSE(Off(armour._axe));
    EXPECT_FALSE(Off(armour._helmet));
}

TEST_F(Armour, BrokenPieceShrinksAndIsDestroyedAfterItsLifetime) {
    // The component is never handed this manager, yet its tweens advance through it, so it must
    // exist before TryBreak.
    Engine::TweenManager tweens;
    auto config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
    config->ArmorLiveTime = 1.0f;
    EnemyArmorBreak& armour = Make(EnemyTypes::Armor1);
    armour._config = config;
    Engine::SceneObject& helmet = armour._helmet->GetSceneObject();
    armour.TryBreak(0.2f);
    // At 1.5 s the 1 s lifetime is over and the helmet is shrinking but not yet gone. The next 40
    // frames bring the total to about 2.17 s, by which time it is marked for destruction.
    for (int i = 0; i < 90; ++i) tweens.Update(1.0f / 60.0f); // 1.5 s
    EXPECT_LT(helmet.GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_FALSE(helmet.IsMarkedForDestruction());
    for (int i = 0; i < 40; ++i) tweens.Update(1.0f / 60.0f);
    EXPECT_TRUE(helmet.IsMarkedForDestruction());
}

// No hit comes first. The armour is registered as a hit listener, and death reports a fraction of
// zero, which passes both Armor2 thresholds at once.
TEST_F(Armour, DeathReportsNoHealthLeftSoRemainingArmourFlies) {
    EnemyArmorBreak& armour = Make(EnemyTypes::Armor2);
    auto& animations = armour.GetSceneObject().AddComponent<EnemyAnimations>();
    animations._onHit = {armour};
    animations.OnDeath(2.0f, nullptr);
    EXPECT_TRUE(Off(armour._helmet));
    EXPECT_TRUE(Off(armour._axe));
}

} // namespace
