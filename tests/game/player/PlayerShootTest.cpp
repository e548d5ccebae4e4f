// PlayerTryToShoot and PlayerReloadProcessing: when the archer fires, what the shot carries, and the
// reload rhythm at a steady 0.25 s frame.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "game/player/PlayerMoveProcessing.h"
#include "game/player/PlayerReloadProcessing.h"
#include "game/player/PlayerStage.h"
#include "game/player/PlayerTryToShoot.h"

namespace {

using namespace PlayerTest;
using Modules::RP::Shooting::Components::ShotSignal;
using namespace Modules::RP::Player::Systems;

// The order of the systems matters: the move system picks the target and turns the archer, the
// shot then uses both, and the reload runs last. That is why a reload started by a shot already
// loses one frame's time in the same frame.
struct Shooting : Stage {
    Shooting() {
        game.Add<PlayerMoveProcessing>();
        game.Add<PlayerTryToShoot>();
        game.Add<PlayerReloadProcessing>();
        EnterGamePlay();
    }
    // Frames of 0.25 s in which a shot came: "x" shot, "." none.
    std::string Rhythm(int frames) {
        std::string rhythm;
        // Frame returns a number of shots, so several shots in one frame would still show as a
        // single "x".
        for (int i = 0; i < frames; ++i) rhythm += Frame(0.25f) > 0 ? 'x' : '.';
        return rhythm;
    }
};

TEST(PlayerShoot, ShotCarriesTheShootPointAndTheTarget) {
    Shooting stage;
    const int archer = stage.MakeArcher({2, 4, 0});
    const int enemy = stage.MakeEnemy({2, 0, -6});
    // Init and Run are called directly instead of Frame, because Frame deletes the ShotSignals
    // before it returns and nothing would be left to inspect.
    stage.game.Init();
    stage.time->DeltaTime = 0.25f;
    stage.game.Run();
    auto& shots = stage.world.GetPool<ShotSignal>();
    ASSERT_EQ(shots.Count(), 1);
    const int shotEntity = shots.Entities()[0];
    EXPECT_NE(shotEntity, archer);
    EXPECT_EQ(stage.world.GetComponentsCount(shotEntity), 1) << "the shot is an entity of its own";
    const ShotSignal& shot = shots.Get(shotEntity);
    // The shoot point (local (0, 1.5, 0.5)) after the archer turned to face the enemy along -z.
    EXPECT_NEAR(shot.ShootPoint.x, 2.0f, 1e-5f);
    // The half turn flips the shoot point's local z from 0.5 to -0.5 and leaves its height alone,
    // so (2, 4, 0) becomes (2, 5.5, -0.5).
    EXPECT_NEAR(shot.ShootPoint.y, 5.5f, 1e-5f);
    EXPECT_NEAR(shot.ShootPoint.z, -0.5f, 1e-5f);
    EXPECT_EQ(shot.Target.Get(), &stage.TransformOf(enemy));
    EXPECT_EQ(shot.TargetPosition, glm::vec3(2, 0, -6));
    EXPECT_EQ(shot.TargetEntity, stage.world.PackEntity(enemy));
    EXPECT_TRUE(stage.AnimatorOf(archer).GetBool("Shoot")) << "the shot trigger is set";
    // Has comes first so that a missing reload is reported as such before Get is asked for the
    // component.
    ASSERT_TRUE(stage.world.Has<Reload>(archer));
    EXPECT_FLOAT_EQ(stage.world.Get<Reload>(archer).RemainingTime, 0.75f) << "counted down in the shot frame";
}

// Reload time, bonus level -> frames with a shot among the first 12 frames of 0.25 s.
struct RhythmCase {
    const char* Name;
    float ReloadTime;
    int ReloadLevel;
    const char* Expected;
};

void PrintTo(const RhythmCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReloadRhythm : public ::testing::TestWithParam<RhythmCase> {};

// With 1 s the remaining time after each frame is 0.75, 0.5, 0.25 and 0, so the next shot falls in
// the fifth frame. With 1.01 s a remainder of 0.01 is left after the fourth frame, which costs one
// more frame. A quarter of a second is used up in the shot frame itself, so every frame fires.
TEST_P(ReloadRhythm, ShotsComeOnceTheReloadHasRunOut) {
    const RhythmCase& c = GetParam();
    Shooting stage;
    stage.config->ReloadTime = c.ReloadTime;
    stage.upgrades->DecreasedReloadLevel = c.ReloadLevel;
    stage.MakeArcher();
    stage.MakeEnemy({0, 0, -5});
    EXPECT_EQ(stage.Rhythm(12), c.Expected);
}

// ReloadTimeMultiplier is {0.5, 0.25}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadRhythm,
    ::testing::Values(RhythmCase{"one second: every fourth frame", 1.0f, 0, "x...x...x..."},
                      RhythmCase{"level 1 halves it", 1.0f, 1, "x.x.x.x.x.x."},
                      RhythmCase{"level 2 and a quarter: every frame", 1.0f, 2, "xxxxxxxxxxxx"},
                      RhythmCase{"a hair over one second", 1.01f, 0, "x....x....x."}),
    [](const ::testing::TestParamInfo<RhythmCase>& info) { return std::to_string(info.index); });

TEST(PlayerShoot, NoTargetNoShot) {
    Shooting stage;
    const int archer = stage.MakeArcher();
    stage.MakeEnemy({0, 0, -15});
    EXPECT_EQ(stage.Rhythm(3), "...");
    // The reload starts with a shot, not with an attempt, so an archer without a target stays
    // ready to fire.
    EXPECT_FALSE(stage.world.Has<Reload>(archer));
}

// At exactly 10 units the archer is not turned towards the enemy, yet the shot is still raised:
// firing depends on the chosen target and not on the facing.
TEST(PlayerShoot, EnemyExactlyAtTheRangeIsShotAt) {
    Shooting stage;
    stage.MakeArcher();
    stage.MakeEnemy({0, 0, -10});
    EXPECT_EQ(stage.Rhythm(1), "x");
}

// A target that died after it was chosen: its Enemy removed, or its entity destroyed.
class DeadTarget : public ::testing::TestWithParam<bool> {};

TEST_P(DeadTarget, IsNotShotAtAndNoReloadStarts) {
    // The plain Stage is used because the killer has to run between the choice of the target and
    // the shot; Shooting would already have registered its systems in a fixed order.
    Stage stage;
    stage.game.Add<PlayerMoveProcessing>();
    struct Killer final : Ecs::IRunSystem {
        explicit Killer(bool destroy) : Destroy(destroy) {}
        void Inject(Ecs::Injector& in) { in(World)(Enemies); }
        void Run(Ecs::Systems&) override {
            // Either removal takes the entity out of the filter being walked, so this loop relies
            // on the filter allowing such changes during iteration.
            for (int e : Enemies) {
                if (Destroy)
                    World->DelEntity(e);
                else
                    World->Del<Modules::RP::Enemy::Components::Enemy>(e);
            }
        }
        bool Destroy;
        Ecs::World* World = nullptr;
        Ecs::FilterInject<Ecs::Inc<Modules::RP::Enemy::Components::Enemy>> Enemies;
    };
    stage.game.Add<Killer>(GetParam());
    stage.game.Add<PlayerTryToShoot>();
    stage.game.Add<PlayerReloadProcessing>();
    stage.EnterGamePlay();
    const int archer = stage.MakeArcher();
    stage.MakeEnemy({0, 0, -5});
    // LookAtEntity was set earlier in this same frame, so the shot has to check again that the
    // target is alive and still an Enemy.
    EXPECT_EQ(stage.Frame(), 0);
    EXPECT_FALSE(stage.world.Has<Reload>(archer));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadTarget, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "EntityDestroyed" : "EnemyRemoved";
                         });

TEST(PlayerShoot, OutsideGameplayNothingFiresAndTheReloadPauses) {
    Shooting stage;
    const int archer = stage.MakeArcher();
    stage.MakeEnemy({0, 0, -5});
    EXPECT_EQ(stage.Rhythm(2), "x.");
    stage.LeaveGamePlay();
    EXPECT_EQ(stage.Rhythm(6), "......");
    // The shot frame and the one after it took the reload from 1 to 0.5. Six frames outside
    // gameplay last 1.5 s and would have used up the rest if the countdown had not paused.
    EXPECT_FLOAT_EQ(stage.world.Get<Reload>(archer).RemainingTime, 0.5f);
    stage.EnterGamePlay();
    // The pause keeps the remainder: two frames bring 0.5 down to 0, and the third fires.
    EXPECT_EQ(stage.Rhythm(4), "..x.");
}

} // namespace
