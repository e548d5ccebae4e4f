#pragma once
// The decisions of the autoplay bot, free of the engine so they can be tested on small hand-made
// fields: where along the wall to run, which offered bonus to take and which upgrade to buy.
// The bot (Bot.h) fills a FieldView from the game every frame and turns the chosen place into
// joystick drags.
// Limitations: the archer's aim and shooting are the game's own; the policy only chooses a place.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/upgrades/PlayerUpgradeType.h"

namespace App::Autoplay {

// One enemy as the bot sees it. The wall runs along x; enemies come from negative z towards z = 0.
struct EnemySeen {
    float X = 0.0f;
    float Z = 0.0f;
    float Y = 0.0f;
    bool OnWall = false;       // on top of the wall: it strikes the archer
    bool Climbing = false;     // on its way up (a ladder or the wall itself)
    float ClimbProgress = 0.0f; // 0 at the foot, 1 at the top
    int Ladder = -1;           // index into FieldView::Ladders while it climbs a ladder
};

struct LadderSeen {
    float TopX = 0.0f; // where the archer stands to knock it over
};

struct BarrelSeen {
    float X = 0.0f;
};

struct FieldView {
    float PlayerX = 0.0f;
    float WallMinX = -13.0f;
    float WallMaxX = 13.0f;
    std::vector<EnemySeen> Enemies;
    std::vector<LadderSeen> Ladders;
    std::vector<BarrelSeen> Barrels; // ready barrels only
};

struct PolicySettings {
    float StandOff = 3.6f;        // distance kept from an enemy on the wall: beyond its strike (3.2 m)
    float TouchDistance = 1.3f;   // closer than this to an enemy on the wall is never chosen
    float LadderLatest = 0.3f;    // a ladder is worth the stay only while its highest climber is below this
    int CrowdForBarrel = 3;       // ground enemies near a barrel that make it worth rolling
    float CrowdHalfWidth = 4.0f;  // how far along the wall from the barrel the crowd is counted
    float CrowdReachZ = -14.0f;   // only enemies nearer to the wall than this count
};

enum class MoveReason { Hold, Threat, Ladder, Barrel, Approach };

struct MoveDecision {
    MoveReason Reason = MoveReason::Hold;
    float TargetX = 0.0f;
    int Index = -1; // the enemy, ladder or barrel chosen
};

// Where the archer should run now.
MoveDecision ChooseMove(const FieldView& field, const PolicySettings& settings = {});

// The index of the bonus to take among those offered (never empty: 0 at worst).
int ChooseBonus(std::span<const Modules::RP::Data::PlayerUpgradeType> offered);

// One offer of the upgrade shop.
struct ShopOffer {
    std::string Name; // "Health", "Damage", "Coins"
    int Cost = 0;
};

// The offer to buy with `purse` coins, keeping `reserve`; none when nothing fits. Cheapest first,
// damage before health before coins at equal prices.
std::optional<std::string> ChooseUpgrade(std::span<const ShopOffer> offers, int purse, int reserve = 0);

} // namespace App::Autoplay
