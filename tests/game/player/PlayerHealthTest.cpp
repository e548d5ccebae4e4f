// The archer's health: creation at full health, SetHP and its bar, the health set when a level
// starts, enemy blows, death by health or by an enemy's touch, and the animation hooks.
#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string>

#include "data/progress/PlayerDataSerializer.h"
#include "game/player/DieOnEnemyTrigger.h"
#include "game/player/PlayerDestroyer.h"
#include "game/player/PlayerHPInit.h"
#include "game/player/PlayerHittedProcessing.h"
#include "game/player/PlayerStage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Random.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace PlayerTest;
using Modules::RP::Components::DestroySignal;
using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::Enemy::Components::EnemyHittedSignal;
using namespace Modules::RP::Player::Systems;

TEST(PlayerHealth, SpawnedArcherStartsAtFullHealthWithItsBarHidden) {
    Stage stage;
    const int archer = stage.MakeArcher();
    const Player& player = stage.PlayerOf(archer);
    EXPECT_FLOAT_EQ(player.CurrentHP, 100.0f);
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetMaxValue(), 100.0f);
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetValue(), 100.0f);
    EXPECT_FALSE(stage.BarOf(archer).GetSceneObject().ActiveSelf());
    EXPECT_TRUE(player.LookAtEntity.IsNull());
    EXPECT_TRUE(player.ShootPoint.IsAlive());
    EXPECT_TRUE(player.Animations.IsAlive());
    EXPECT_TRUE(stage.world.Has<Modules::ViewHub::SceneView>(archer));
}

// SetHP on a bar whose maximum is 100, starting at 100.
struct SetCase {
    const char* Name;
    float Hp;
    // The health after the call. It is limited from above by the bar's maximum, so 150 becomes
    // 100, but not from below, so -20 stays as it is.
    float ExpectedHP;
    // The bar is visible exactly when the health set is below the maximum.
    bool Shown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// output in place of the raw bytes of the struct. The other case types below do the same.
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.Name;
}

class SettingHealth : public ::testing::TestWithParam<SetCase> {};

TEST_P(SettingHealth, HealthIsCappedByTheBarWhichShowsBelowFull) {
    const SetCase& c = GetParam();
    Stage stage;
    const int archer = stage.MakeArcher();
    stage.PlayerOf(archer).SetHP(c.Hp);
    EXPECT_FLOAT_EQ(stage.PlayerOf(archer).CurrentHP, c.ExpectedHP);
    EXPECT_EQ(stage.BarOf(archer).GetSceneObject().ActiveSelf(), c.Shown);
}

// The cases are named by index because GoogleTest does not accept spaces in test names, and the
// readable names contain them. PrintTo still shows those names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingHealth,
    ::testing::Values(SetCase{"below full shows the bar", 40, 40, true},
                      SetCase{"above the maximum is capped", 150, 100, false},
                      SetCase{"exactly full hides it", 100, 100, false},
                      SetCase{"negative health is kept", -20, -20, true},
                      SetCase{"no saved health changes nothing", PlayerDataSerializer::NON_HP, 100, false}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::to_string(info.index); });

TEST(PlayerHealth, BarValueFollowsInAFifthOfASecond) {
    Engine::TweenManager tweens;
    Stage stage;
    const int archer = stage.MakeArcher();
    stage.PlayerOf(archer).SetHP(60);
    EXPECT_FLOAT_EQ(stage.PlayerOf(archer).CurrentHP, 60.0f) << "the health itself changes at once";
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetValue(), 100.0f);
    // Half of the fifth of a second has passed, so the bar lies strictly between the old value and
    // the new one.
    tweens.Update(0.1f);
    EXPECT_GT(stage.BarOf(archer).GetValue(), 60.0f);
    EXPECT_LT(stage.BarOf(archer).GetValue(), 100.0f);
    stage.PlayerOf(archer).SetHP(20); // a newer value takes over the running tween
    // A full duration after the second call the bar must be at 20. If the first tween were still
    // running, it could pull the value towards 60.
    tweens.Update(0.2f);
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetValue(), 20.0f);
    // Further time must not move the bar, which shows that no earlier tween is left to finish
    // later.
    tweens.Update(0.2f);
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetValue(), 20.0f);
}

// PlayerHPInit in a level-spawned frame: PlayerHP 100, PlayerHPMultiplier {1.5, 2},
// HealthUpgradeValue 0.1.
struct InitCase {
    const char* Name;
    // Counts from 1 into the multiplier list, with 0 meaning no bonus. Level 1 gives 1.5, and
    // level 9 lies past the two entries and uses the last, 2.
    int MoreHPLevel;
    int HealthBought;
    float Saved; // NON_HP: nothing saved
    // The base of 100 times the bonus multiplier times 1 + 0.1 for each health upgrade. Bonus
    // level 1 with one upgrade gives 100 * 1.5 * 1.1 = 165, where adding the two gains would give
    // 160.
    float ExpectedMax;
    float ExpectedHP;
    // With nothing saved the bar stays hidden even at 100 of 120, because no health is set and so
    // its visibility is not touched.
    bool Shown;
};

void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.Name;
}

class LevelStartHealth : public ::testing::TestWithParam<InitCase> {};

TEST_P(LevelStartHealth, MaximumFromBonusesAndUpgradesThenTheSavedHealth) {
    const InitCase& c = GetParam();
    Stage stage;
    stage.game.Add<PlayerHPInit>();
    stage.upgrades->MoreHPLevel = c.MoreHPLevel;
    stage.upgrades->HealthBought = c.HealthBought;
    // For NON_HP the key is not written at all, so the system meets a store without a saved value
    // instead of one that contains the marker.
    if (c.Saved != PlayerDataSerializer::NON_HP) PlayerDataSerializer::SaveHP(c.Saved);
    const int archer = stage.MakeArcher();
    // The system works only in a frame that carries this signal, so the archer has to exist before
    // it runs.
    stage.world.Add<Modules::LevelSpawner::LevelSpawnedSignal>(stage.world.NewEntity());
    stage.Frame();
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetMaxValue(), c.ExpectedMax);
    EXPECT_FLOAT_EQ(stage.PlayerOf(archer).CurrentHP, c.ExpectedHP);
    EXPECT_EQ(stage.BarOf(archer).GetSceneObject().ActiveSelf(), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelStartHealth,
    ::testing::Values(
        InitCase{"fresh start", 0, 0, PlayerDataSerializer::NON_HP, 100, 100, false},
        InitCase{"bought health raises the maximum only", 0, 2, PlayerDataSerializer::NON_HP, 120, 100,
                 false},
        InitCase{"bonus level 1 multiplies", 1, 0, PlayerDataSerializer::NON_HP, 150, 100, false},
        InitCase{"bonus and bought combine", 1, 1, PlayerDataSerializer::NON_HP, 165, 100, false},
        InitCase{"levels past the table use the last", 9, 0, PlayerDataSerializer::NON_HP, 200, 100, false},
        InitCase{"saved health is applied", 0, 0, 60, 100, 60, true},
        InitCase{"after a death the saved maximum fills the bar", 0, 2, 120, 120, 120, false},
        InitCase{"saved health above the maximum is capped", 0, 0, 130, 100, 100, false}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::to_string(info.index); });

TEST(PlayerHealth, LevelStartHealthWaitsForASpawnedLevel) {
    Stage stage;
    stage.game.Add<PlayerHPInit>();
    stage.upgrades->HealthBought = 2;
    PlayerDataSerializer::SaveHP(30);
    const int archer = stage.MakeArcher();
    stage.Frame();
    // With a spawned level this setup would give a maximum of 120 and a health of 30. Both values
    // staying at 100 shows that neither the upgrade nor the saved health was applied.
    EXPECT_FLOAT_EQ(stage.BarOf(archer).GetMaxValue(), 100.0f);
    EXPECT_FLOAT_EQ(stage.PlayerOf(archer).CurrentHP, 100.0f);
}

// Blows on an archer at 100 health, run with the hit processing and the destroyer.
struct Blows : Stage {
    Blows() {
        // Hit processing comes before the destroyer, so a fatal blow removes the Player within the
        // same frame.
        game.Add<PlayerHittedProcessing>();
        game.Add<PlayerDestroyer>();
        // The haptics record is shared by the whole process, so pulses from earlier tests are
        // dropped before counting.
        Engine::Haptics::ClearRecord();
    }
    // Get adds the signal if it is absent and otherwise returns the existing one, so a second blow
    // in the same frame overwrites the first damage.
    void Hit(int archer, float damage) { world.Get<EnemyHittedSignal>(archer).Damage = damage; }
    int Pulses() { return Engine::Haptics::PlayedCount(Engine::Haptics::HapticStrength::Rigid); }
};

struct HitCase {
    const char* Name;
    float Damage;
    // True when 50 minus the damage is zero or less: 49.5 leaves 0.5 and the archer lives, while
    // 50 leaves exactly zero and kills.
    bool Dies;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.Name;
}

class Hits : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hits, HealthAtOrBelowZeroKills) {
    const HitCase& c = GetParam();
    Blows stage;
    const int archer = stage.MakeArcher();
    stage.PlayerOf(archer).SetHP(50);
    stage.Hit(archer, c.Damage);
    stage.Frame();
    // Death is seen by the Player component being gone, so the health can be read only in the
    // surviving cases below.
    EXPECT_EQ(!stage.world.Has<Player>(archer), c.Dies);
    if (!c.Dies) {
        EXPECT_FLOAT_EQ(stage.PlayerOf(archer).CurrentHP, 50.0f - c.Damage);
    }
    // The pulse belongs to the hit and not to survival, so a fatal blow plays it too.
    EXPECT_EQ(stage.Pulses(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hits,
                         ::testing::Values(HitCase{"a graze", 10, false}, HitCase{"just short", 49.5f, false},
                                           HitCase{"exactly to zero", 50, true},
                                           HitCase{"overkill", 80, true}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             return std::to_string(info.index);
                         });

TEST(PlayerHealth, HitFeedbackPlaysOncePerFrameWithHits) {
    Blows stage;
    const int first = stage.MakeArcher();
    const int second = stage.MakeArcher({3, 0, 0});
    stage.Frame();
    EXPECT_EQ(stage.Pulses(), 0) << "no hits, no pulse";
    stage.Hit(first, 5);
    stage.Hit(second, 5);
    stage.Frame();
    // Two archers were hit in this frame but only one pulse was played, while each of them still
    // loses its own 5 health.
    EXPECT_EQ(stage.Pulses(), 1);
    EXPECT_FLOAT_EQ(stage.PlayerOf(first).CurrentHP, 95.0f);
    EXPECT_FLOAT_EQ(stage.PlayerOf(second).CurrentHP, 95.0f);
    stage.Frame();
    EXPECT_EQ(stage.Pulses(), 1) << "the signal is gone after its frame";
}

TEST(PlayerHealth, TwoBlowsInOneFrameApplyTheLastDamageOnce) {
    Blows stage;
    const int archer = stage.MakeArcher();
    stage.Hit(archer, 10);
    stage.Hit(archer, 30);
    stage.Frame();
    // 100 - 30 = 70: the damages are not added up, which would give 60, and the first one is not
    // kept, which would give 90.
    EXPECT_FLOAT_EQ(stage.PlayerOf(archer).CurrentHP, 70.0f);
}

TEST(PlayerHealth, DeathPlaysTheAnimationSavesFullHealthAndRemovesPlayer) {
    Blows stage;
    stage.upgrades->HealthBought = 1;
    const int archer = stage.MakeArcher();
    // The maximum is set by hand because PlayerHPInit is not part of this setup. 110 is what one
    // health upgrade gives on a base of 100.
    stage.BarOf(archer).SetMaxValue(110);
    // Ten of 110 makes the bar visible, so finding it hidden after the death is a real change and
    // not its initial state.
    stage.PlayerOf(archer).SetHP(10);
    Engine::Animator& animator = stage.AnimatorOf(archer);
    Engine::SceneObject& bar = stage.BarOf(archer).GetSceneObject();
    // These are fetched before the blow, because the Player component that refers to the bar and
    // the animations is gone afterwards.
    Engine::SceneObject* object = stage.world.Get<Modules::ViewHub::SceneView>(archer).SceneObject.Get();
    stage.Hit(archer, 25);
    stage.Frame();
    EXPECT_FALSE(stage.world.Has<Player>(archer));
    EXPECT_TRUE(stage.world.IsAlive(archer)) << "the entity stays for the death animation";
    ASSERT_TRUE(stage.world.Has<Modules::ViewHub::SceneView>(archer));
    EXPECT_EQ(stage.world.Get<Modules::ViewHub::SceneView>(archer).SceneObject.Get(), object);
    EXPECT_TRUE(animator.GetBool("Death"));
    EXPECT_FALSE(bar.ActiveSelf());
    // The maximum is saved, not the health of zero or below at death, so the next level start can
    // fill the bar completely.
    EXPECT_FLOAT_EQ(PlayerDataSerializer::GetHP(), 110.0f);
}

TEST(PlayerHealth, DestroySignalOnADeadArcherDoesNothing) {
    Blows stage;
    const int archer = stage.MakeArcher();
    // The signal alone kills, without any blow or loss of health, and this first death saves the
    // full health.
    stage.world.Get<DestroySignal>(archer);
    stage.Frame();
    // Replaces the value saved by the first death with a marker. If the second signal were
    // processed like a death, 42 would be overwritten.
    PlayerDataSerializer::SaveHP(42);
    stage.world.Get<DestroySignal>(archer);
    stage.Frame();
    EXPECT_FLOAT_EQ(PlayerDataSerializer::GetHP(), 42.0f);
}

// The touch trigger on the archer's object.
struct Touch : Stage {
    Touch() {
        archer = MakeArcher();
        trigger = &world.Get<Modules::ViewHub::SceneView>(archer)
                       .SceneObject->AddComponent<Modules::RP::Player::DieOnEnemyTrigger>();
        // The trigger has to be told its entity and world before a touch, since the touch callback
        // receives nothing but the other collider.
        trigger->EntityInit(archer, world, true);
    }
    // Makes a new object with a collider and the given tag. Its position does not matter, because
    // the tests hand the collider straight to the trigger.
    Engine::Collider& Body(const std::string& tag) {
        Engine::SceneObject& object = manager.CreateObject("Body");
        object.SetTag(tag);
        return object.AddComponent<Engine::BoxCollider>();
    }
    int archer = -1;
    Modules::RP::Player::DieOnEnemyTrigger* trigger = nullptr;
};

TEST(PlayerHealth, EnemyBodyTouchingTheArcherKillsItAtFullHealth) {
    Touch stage;
    stage.trigger->OnTriggerEnter(stage.Body("Enemy"));
    EXPECT_TRUE(stage.world.Has<DestroySignal>(stage.archer));
    // A touch does not go through the health: it stays at 100 and only the signal marks the archer
    // for death.
    EXPECT_FLOAT_EQ(stage.PlayerOf(stage.archer).CurrentHP, 100.0f);
}

TEST(PlayerHealth, OtherBodiesDoNotKill) {
    Touch stage;
    stage.trigger->OnTriggerEnter(stage.Body("Untagged"));
    stage.trigger->OnTriggerEnter(stage.Body("Player"));
    EXPECT_FALSE(stage.world.Has<DestroySignal>(stage.archer));
}

TEST(PlayerHealth, TouchAfterTheEntityDiedIsIgnored) {
    Touch stage;
    stage.world.DelEntity(stage.archer);
    // The new entity may receive the index just freed. A trigger that remembered only the bare
    // index would then mark this unrelated entity.
    const int reused = stage.world.NewEntity();
    stage.world.Add<Reload>(reused);
    stage.trigger->OnTriggerEnter(stage.Body("Enemy"));
    // Counts over the whole world, so a signal on the newcomer would be noticed as well as one on
    // the dead archer.
    EXPECT_EQ(stage.world.GetPool<DestroySignal>().Count(), 0);
}

TEST(PlayerHealth, VictoryPicksOneOfItsTriggers) {
    Stage stage;
    const int archer = stage.MakeArcher();
    PlayerAnimations& animations = *stage.PlayerOf(archer).Animations;
    Engine::Animator& animator = stage.AnimatorOf(archer);
    // A fixed seed makes the twenty picks repeatable, so the final check that both triggers occur
    // cannot fail by chance from one run to the next.
    Engine::Random::InitState(7);
    std::set<std::string> picked;
    for (int i = 0; i < 20; ++i) {
        // Nothing updates the animator here to consume a trigger, so both are cleared by hand.
        // Otherwise earlier picks would stay set and the check for exactly one would fail.
        animator.ResetTrigger("Win1");
        animator.ResetTrigger("Win2");
        animations.OnWin();
        const bool first = animator.GetBool("Win1");
        const bool second = animator.GetBool("Win2");
        EXPECT_NE(first, second) << "exactly one trigger per victory";
        picked.insert(first ? "Win1" : "Win2");
    }
    EXPECT_EQ(picked.size(), 2u);
}

TEST(PlayerHealth, ShotAndRunHooksDriveTheAnimator) {
    Stage stage;
    const int archer = stage.MakeArcher();
    PlayerAnimations& animations = *stage.PlayerOf(archer).Animations;
    animations.OnRun(0.64f);
    animations.OnShoot();
    EXPECT_FLOAT_EQ(stage.AnimatorOf(archer).GetFloat("Run"), 0.64f);
    // A trigger is read through GetBool like a flag, and it is still set because the animator has
    // not been updated since the shot.
    EXPECT_TRUE(stage.AnimatorOf(archer).GetBool("Shoot"));
}

} // namespace
