// The autoplay bot's choices on small hand-made fields: where it runs (ladders with climbers, barrels
// before a crowd, enemies on the wall kept at a distance), which bonus and which upgrade it takes.
#include <gtest/gtest.h>

#include <vector>

#include "app/lib/BotPolicy.h"

// The fields below name only what each case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace App::Autoplay;
using Modules::RP::Data::PlayerUpgradeType;

// Z is negative on the field and 0 at the wall, so of two walkers at -20 and -5 the one at -5 is
// nearer the wall.
EnemySeen Walker(float x, float z) { return {.X = x, .Z = z}; }
EnemySeen Striker(float x) { return {.X = x, .Z = 0.0f, .OnWall = true}; }
// The ladder argument is an index into the case's Ladders list, so that list must hold an entry
// for it.
EnemySeen OnLadder(float x, int ladder, float progress) {
    return {.X = x, .Z = -0.5f, .Climbing = true, .ClimbProgress = progress, .Ladder = ladder};
}
// Climbs without naming a ladder: Ladder keeps its default, so ChooseMove has only the position
// and the progress to go by.
EnemySeen WallClimber(float x, float progress) {
    return {.X = x, .Z = -0.5f, .Climbing = true, .ClimbProgress = progress};
}

struct MoveCase {
    const char* Name;
    FieldView Field;
    MoveReason Reason;
    float TargetX;
};

TEST(BotPolicy, ChoosesWhereToRun) {
    // Threat targets lie 3.6 from the enemy, on the player's side: a striker at 2.0 gives 2.0 -
    // 3.6 = -1.6 for a player at -6 and also for one at 1, who has to back off. The last case
    // keeps the reason Ladder but stops at 0 - 3.6 = -3.6, short of the ladder at 6. Climb
    // progress decides too: a ladder is worth a run with its climber at 0.2 and no longer at 0.6.
    const std::vector<MoveCase> cases = {
        {"nothing on the field: stays", {.PlayerX = 2.0f}, MoveReason::Hold, 2.0f},
        {"walkers only: goes to the one nearest the wall",
         {.PlayerX = 0.0f, .Enemies = {Walker(-8.0f, -20.0f), Walker(6.0f, -5.0f)}},
         MoveReason::Approach, 6.0f},
        {"a ladder with climbers: its top",
         {.PlayerX = -5.0f,
          .Enemies = {Walker(0.0f, -3.0f), OnLadder(7.5f, 1, 0.2f)},
          .Ladders = {{-9.0f}, {7.5f}}},
         MoveReason::Ladder, 7.5f},
        {"of two ladders, the one carrying more",
         {.PlayerX = 0.0f,
          .Enemies = {OnLadder(-4.0f, 0, 0.2f), OnLadder(6.0f, 1, 0.1f), OnLadder(6.0f, 1, 0.15f)},
          .Ladders = {{-4.0f}, {6.0f}}},
         MoveReason::Ladder, 6.0f},
        {"an empty ladder is no reason to go",
         {.PlayerX = 0.0f, .Enemies = {Walker(3.0f, -10.0f)}, .Ladders = {{-9.0f}}},
         MoveReason::Approach, 3.0f},
        {"a ladder whose top an enemy already holds is left alone",
         {.PlayerX = 0.0f, .Enemies = {OnLadder(8.0f, 0, 0.1f), Striker(8.2f)}, .Ladders = {{8.0f}}},
         MoveReason::Threat, 4.6f},
        {"a ladder whose climber is nearly up is left alone: its climber is kept at a distance",
         {.PlayerX = 0.0f, .Enemies = {OnLadder(8.0f, 0, 0.6f)}, .Ladders = {{8.0f}}},
         MoveReason::Threat, 4.4f},
        {"a barrel with a crowd coming at it",
         {.PlayerX = 0.0f,
          .Enemies = {Walker(-7.0f, -6.0f), Walker(-6.0f, -8.0f), Walker(-4.5f, -9.0f)},
          .Barrels = {{-6.0f}}},
         MoveReason::Barrel, -6.0f},
        {"a barrel with a crowd still far off waits",
         {.PlayerX = 0.0f,
          .Enemies = {Walker(-7.0f, -25.0f), Walker(-6.0f, -26.0f), Walker(-4.5f, -25.0f)},
          .Barrels = {{-6.0f}}},
         MoveReason::Approach, -7.0f},
        {"two walkers are no crowd",
         {.PlayerX = 0.0f, .Enemies = {Walker(-7.0f, -6.0f), Walker(-6.0f, -8.0f)}, .Barrels = {{-6.0f}}},
         MoveReason::Approach, -7.0f},
        {"an enemy on the wall: stands off on the near side",
         {.PlayerX = -6.0f, .Enemies = {Striker(2.0f), WallClimber(-10.0f, 0.9f)}},
         MoveReason::Threat, -1.6f},
        {"an enemy on the wall at the end: stands off inwards",
         {.PlayerX = 0.0f, .Enemies = {Striker(12.5f)}},
         MoveReason::Threat, 8.9f},
        {"too close to an enemy on the wall: backs off to the stand-off",
         {.PlayerX = 1.0f, .Enemies = {Striker(2.0f)}},
         MoveReason::Threat, -1.6f},
        {"the climber nearest the top first, from a distance",
         {.PlayerX = 0.0f, .Enemies = {WallClimber(-8.0f, 0.2f), WallClimber(5.0f, 0.7f), Walker(1.0f, -1.0f)}},
         MoveReason::Threat, 1.4f},
        {"a ladder behind an enemy on the wall is not reached through it",
         {.PlayerX = -6.0f, .Enemies = {OnLadder(6.0f, 0, 0.2f), Striker(0.0f)}, .Ladders = {{6.0f}}},
         MoveReason::Ladder, -3.6f},
    };
    for (const MoveCase& c : cases) {
        const MoveDecision decision = ChooseMove(c.Field);
        EXPECT_EQ(decision.Reason, c.Reason) << c.Name;
        // Stand-off targets come from float arithmetic, so they are compared within a small
        // tolerance.
        EXPECT_NEAR(decision.TargetX, c.TargetX, 1e-4f) << c.Name;
    }
}

TEST(BotPolicy, PicksTheBestOfferedBonus) {
    using T = PlayerUpgradeType;
    // Together the cases fix parts of a ranking rather than all of it: Headshot beats
    // IncreaseDamage, which in turn beats Money and Heal.
    const struct {
        std::vector<T> Offered;
        // Position in Offered, not a bonus type. An empty offer also gives 0, so a caller must
        // check that there is something to take before using the result as an index.
        int Expected;
    } cases[] = {
        {{T::Money, T::TripleShoot, T::Heal}, 1},
        {{T::CritShoot, T::Frost, T::MoreHP}, 0},
        {{T::Money, T::Heal, T::IncreaseDamage}, 2},
        {{T::IncreaseDamage, T::Headshot, T::MoreHP}, 1},
        {{T::MoreHP, T::Frost, T::DecreaseReload}, 2},
        {{T::Money}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseBonus(c.Offered), c.Expected) << c.Offered.size();
}

TEST(BotPolicy, BuysTheCheapestUpgradeItCanAffordAboveItsReserve) {
    const std::vector<ShopOffer> offers = {{"Health", 300}, {"Damage", 150}, {"Coins", 150}};
    // 400 less the reserve of 100 leaves 300, enough for each of the three offers, so price
    // decides.
    EXPECT_EQ(ChooseUpgrade(offers, 400, 100), "Damage"); // equal prices: damage first
    // The reserve is not spent: 249 - 100 = 149 misses the price of 150 by one coin, while 250 -
    // 100 meets it exactly and buys.
    EXPECT_EQ(ChooseUpgrade(offers, 249, 100), std::nullopt);
    EXPECT_EQ(ChooseUpgrade(offers, 250, 100), "Damage");
    // Without a third argument nothing is held back: 300 coins buy an offer of 300.
    EXPECT_EQ(ChooseUpgrade({{{"Health", 300}, {"Coins", 300}}}, 300), "Health");
    EXPECT_EQ(ChooseUpgrade({}, 1000), std::nullopt);
}

} // namespace
