// PlayerMoveProcessing: running along the wall by the joystick, the choice of the target, the turn
// towards it or towards the run, and the running animation.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <glm/geometric.hpp>

#include "game/player/PlayerMoveProcessing.h"
#include "game/player/PlayerStage.h"
#include "platform/scene/Rotation.h"

namespace {

using namespace PlayerTest;
using Modules::RP::Player::Systems::PlayerMoveProcessing;

// The system is added in the constructor because the first Frame call initialises whatever is in
// `game`, and every test here steps through Frame.
struct Move : Stage {
    Move() { game.Add<PlayerMoveProcessing>(); }
    glm::vec3 Forward(int archer) { return TransformOf(archer).Forward(); }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One frame of running: joystick input, starting x, speed bonus level -> where the archer ends.
struct RunCase {
    const char* Name;
    glm::vec2 Input;
    float StartX;
    int SpeedLevel;
    bool GamePlay;
    glm::vec3 Expected;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each case gets a fresh Stage, so no position, bonus level or state carries over from one row to
// the next.
class Running : public ::testing::TestWithParam<RunCase> {};

TEST_P(Running, ArcherRunsAlongTheWallBetweenItsEnds) {
    const RunCase& c = GetParam();
    Move stage;
    // The wall points lie at y 0 and z 0, so starting at y 5 and z 2 shows that clamping to the
    // wall touches x alone.
    const int archer = stage.MakeArcher({c.StartX, 5.0f, 2.0f});
    stage.upgrades->SpeedIncreasedLevel = c.SpeedLevel;
    if (c.GamePlay) stage.EnterGamePlay();
    // The input is set in the standing-still case too, so what holds the archer there is the
    // missing GamePlayState and not a centred stick.
    stage.SetJoystick(c.Input);
    // One step is speed 4 × 0.25 s = 1 unit, times the deflection and the bonus. An input of 0.5
    // moves z from 2 to 1.5, level 1 gives 1.5 units, and level 5 falls back to the last entry, 2.
    // From x = -7.5 the step would reach -8.5 and is cut to -8.
    stage.Frame(0.25f);
    ExpectNear(stage.TransformOf(archer).GetPosition(), c.Expected);
}

// PlayerSpeed 4, 0.25 s frames: a full deflection runs 1 unit; bonus levels multiply by 1.5 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Running,
    ::testing::Values(RunCase{"screen right is world minus x", {1, 0}, 0, 0, true, {-1, 5, 2}},
                      RunCase{"screen left is world plus x", {-1, 0}, 0, 0, true, {1, 5, 2}},
                      RunCase{"screen up is world minus z", {0, 0.5f}, 0, 0, true, {0, 5, 1.5f}},
                      RunCase{"bonus level 0 has no multiplier", {1, 0}, 0, 0, true, {-1, 5, 2}},
                      RunCase{"bonus level 1 takes the first multiplier", {1, 0}, 0, 1, true, {-1.5f, 5, 2}},
                      RunCase{"bonus levels past the table take the last", {1, 0}, 0, 5, true, {-2, 5, 2}},
                      RunCase{"stops at the left end", {1, 0}, -7.5f, 0, true, {-8, 5, 2}},
                      RunCase{"stops at the right end", {-1, 0}, 7.5f, 0, true, {8, 5, 2}},
                      RunCase{"outside gameplay it stands still", {1, 0}, 0, 0, false, {0, 5, 2}}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
        // gtest accepts only letters, digits and underscores in a parameterised test name, and
        // names must be unique within the suite. Two case names that differ only in punctuation
        // would therefore collide after this replacement.
        std::string name = info.param.Name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(PlayerMove, WallEndsMayBeAuthoredInEitherOrder) {
    Move stage;
    // After the swap the left point is at x = 8 and the right one at -8, so the limits have to be
    // sorted before clamping. The step from 7.5 would end at 8.5 and has to stop at 8.
    std::swap(stage.config->LeftWallPoint, stage.config->RightWallPoint);
    const int archer = stage.MakeArcher({7.5f, 0, 0});
    stage.EnterGamePlay();
    stage.SetJoystick({-1, 0});
    stage.Frame();
    EXPECT_FLOAT_EQ(stage.TransformOf(archer).GetPosition().x, 8.0f);
}

TEST(PlayerMove, NearestEnemyInRangeBecomesTheTarget) {
    Move stage;
    const int archer = stage.MakeArcher();
    stage.MakeEnemy({0, 0, -9});
    // The distance is 5 (a 3-4-5 triangle), against 9 for the enemy created first, so neither
    // creation order nor being straight ahead decides the choice.
    const int near = stage.MakeEnemy({3, 0, -4});
    stage.MakeEnemy({0, 0, -11}); // out of range
    // GamePlayState is never entered here: targets are chosen and faced outside gameplay as well.
    stage.Frame();
    Player& player = stage.PlayerOf(archer);
    EXPECT_EQ(player.LookAtEntity, stage.world.PackEntity(near));
    EXPECT_EQ(player.LookAtTransform.Get(), &stage.TransformOf(near));
    ExpectNear(stage.Forward(archer), glm::normalize(glm::vec3(3, 0, -4)));
}

TEST(PlayerMove, TargetIsChosenFromTheMovedPosition) {
    Move stage;
    const int archer = stage.MakeArcher({0, 0, 0});
    // From the start the right enemy is nearer, about 3.16 units against 3.54. After the run to x
    // = -1 the left one is about 2.6 away and the right one 4.12, so the result shows which
    // position was measured.
    const int left = stage.MakeEnemy({-3.4f, 0, -1});
    const int right = stage.MakeEnemy({3, 0, -1});
    stage.EnterGamePlay();
    stage.SetJoystick({1, 0}); // runs 1 unit towards -x first
    stage.Frame();
    EXPECT_EQ(stage.PlayerOf(archer).LookAtEntity, stage.world.PackEntity(left));
    (void)right;
}

TEST(PlayerMove, EqualDistancesGoToTheLaterEnemy) {
    Move stage;
    const int archer = stage.MakeArcher();
    stage.MakeEnemy({4, 0, -3});
    // Both enemies are exactly 5 units away. The later one wins only if the comparison accepts an
    // equal distance, so turning it into a strict one would change the target.
    const int later = stage.MakeEnemy({-4, 0, -3});
    stage.Frame();
    EXPECT_EQ(stage.PlayerOf(archer).LookAtEntity, stage.world.PackEntity(later));
}

// The range of 10 is inclusive for choosing a target but exclusive for turning towards it. The
// rotation can be compared exactly because it must not be written at all.
TEST(PlayerMove, EnemyExactlyAtTheRangeIsTargetedButNotFaced) {
    Move stage;
    const int archer = stage.MakeArcher();
    const glm::quat before = stage.TransformOf(archer).GetRotation();
    const int edge = stage.MakeEnemy({6, 0, -8}); // 10 units away: the range
    stage.Frame();
    EXPECT_EQ(stage.PlayerOf(archer).LookAtEntity, stage.world.PackEntity(edge));
    EXPECT_EQ(stage.TransformOf(archer).GetRotation(), before);
}

TEST(PlayerMove, LadderCarriersAreNeverTargeted) {
    Move stage;
    const int archer = stage.MakeArcher();
    // At 1 unit the enemy is well within range, so the missing SimpleEnemy component is the only
    // thing that keeps it from being chosen.
    stage.MakeEnemy({0, 0, -1}, false);
    stage.Frame();
    EXPECT_TRUE(stage.PlayerOf(archer).LookAtEntity.IsNull());
}

// LookAtEntity is what tells whether there is a target. LookAtTransform still points at the last
// one after the target is dropped, so it must not be used for that test.
TEST(PlayerMove, TargetIsDroppedWhenNoneIsInRangeButItsTransformKept) {
    Move stage;
    const int archer = stage.MakeArcher();
    const int enemy = stage.MakeEnemy({0, 0, -5});
    stage.Frame();
    stage.TransformOf(enemy).SetPosition({0, 0, -20});
    stage.Frame();
    EXPECT_TRUE(stage.PlayerOf(archer).LookAtEntity.IsNull());
    EXPECT_EQ(stage.PlayerOf(archer).LookAtTransform.Get(), &stage.TransformOf(enemy));
}

TEST(PlayerMove, FacingIgnoresTheEnemysHeight) {
    Move stage;
    // The enemy is 6 units lower and 5 away, about 7.8 in all, so it is in range. A direction that
    // kept the height would tilt the archer downwards instead of giving a level forward.
    const int archer = stage.MakeArcher({0, 6, 0});
    stage.MakeEnemy({0, 0, -5});
    stage.Frame();
    ExpectNear(stage.Forward(archer), {0, 0, -1});
}

// Without an enemy in range the archer turns to where it runs only above a squared length of 0.1.
struct TurnCase {
    const char* Name;
    glm::vec2 Input;
    bool Turns;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.Name;
}

class TurningToTheRun : public ::testing::TestWithParam<TurnCase> {};

// The threshold applies to the squared length: 0.3 gives 0.09 and stays below 0.1, while 0.4 gives
// 0.16 and turns the archer.
TEST_P(TurningToTheRun, OnlyAClearRunTurnsTheArcher) {
    const TurnCase& c = GetParam();
    Move stage;
    const int archer = stage.MakeArcher();
    stage.EnterGamePlay();
    stage.SetJoystick(c.Input);
    stage.Frame();
    // Both axes are negated because screen right is world -x and screen up is world -z. For zero
    // input the normalised vector is not a number, but that case does not turn and never compares
    // it.
    const glm::vec3 run = glm::normalize(glm::vec3(-c.Input.x, 0, -c.Input.y));
    if (c.Turns) {
        ExpectNear(stage.Forward(archer), run);
    } else {
        // MakeArcher sets no rotation, so an archer that has not turned still faces +z.
        ExpectNear(stage.Forward(archer), {0, 0, 1});
    }
    // The Run parameter carries the squared length, not the length, and it is set even when the
    // input is too small to turn the archer.
    EXPECT_NEAR(stage.AnimatorOf(archer).GetFloat("Run"), glm::dot(c.Input, c.Input), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurningToTheRun,
                         ::testing::Values(TurnCase{"length 0.3 keeps the rotation", {0.3f, 0}, false},
                                           TurnCase{"length 0.4 turns", {0.4f, 0}, true},
                                           TurnCase{"a full diagonal turns", {-0.6f, 0.8f}, true},
                                           TurnCase{"no input keeps the rotation", {0, 0}, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return std::to_string(info.index);
                         });

TEST(PlayerMove, AnEnemyInRangeWinsOverTheRunDirection) {
    Move stage;
    const int archer = stage.MakeArcher();
    stage.MakeEnemy({0, 0, 5});
    stage.EnterGamePlay();
    stage.SetJoystick({1, 0});
    stage.Frame();
    // The run has already moved the archer to x = -1, so the direction to the enemy at (0, 0, 5)
    // is (1, 0, 5). The run direction would have been (-1, 0, 0).
    ExpectNear(stage.Forward(archer), glm::normalize(glm::vec3(1, 0, 5)));
}

TEST(PlayerMove, OutsideGameplayTheRunParameterFallsToZeroButEnemiesAreFaced) {
    Move stage;
    const int archer = stage.MakeArcher();
    stage.EnterGamePlay();
    stage.SetJoystick({1, 0});
    stage.Frame();
    EXPECT_FLOAT_EQ(stage.AnimatorOf(archer).GetFloat("Run"), 1.0f);
    // The joystick keeps its full deflection, so the drop of Run from 1 to 0 comes from leaving
    // gameplay alone.
    stage.LeaveGamePlay();
    stage.MakeEnemy({-3, 0, 0});
    stage.Frame();
    EXPECT_FLOAT_EQ(stage.AnimatorOf(archer).GetFloat("Run"), 0.0f);
    ExpectNear(stage.Forward(archer), {-1, 0, 0});
}

} // namespace
