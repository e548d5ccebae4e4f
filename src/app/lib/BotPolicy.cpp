#include "app/lib/BotPolicy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace App::Autoplay {
namespace {

using Modules::RP::Data::PlayerUpgradeType;

bool NearStriker(const FieldView& field, float x, float distance) {
    for (const EnemySeen& enemy : field.Enemies)
        if (enemy.OnWall && std::abs(enemy.X - x) < distance) return true;
    return false;
}

// Keeps the run from passing through an enemy on the wall: the target is cut short in front of the
// first one in the way.
float StopBeforeStrikers(const FieldView& field, float target, float standOff) {
    const float from = field.PlayerX;
    const float direction = target > from ? 1.0f : -1.0f;
    float limited = target;
    for (const EnemySeen& enemy : field.Enemies) {
        if (!enemy.OnWall) continue;
        const float ahead = (enemy.X - from) * direction;
        if (ahead <= 0.0f) continue; // behind or level: running away from it is fine
        const float stop = enemy.X - direction * standOff;
        if ((limited - stop) * direction > 0.0f) limited = stop;
    }
    // Already closer than the stand-off: never run further in.
    if ((limited - from) * direction < 0.0f) limited = from;
    return limited;
}

float Clamp(const FieldView& field, float x) { return std::clamp(x, field.WallMinX, field.WallMaxX); }

} // namespace

MoveDecision ChooseMove(const FieldView& field, const PolicySettings& settings) {
    MoveDecision decision;
    decision.TargetX = field.PlayerX;

    // A ladder carrying climbers: knocking it over takes them all.
    {
        int best = -1;
        float bestScore = 0.0f;
        std::vector<float> score(field.Ladders.size(), 0.0f);
        std::vector<float> highest(field.Ladders.size(), 0.0f);
        for (const EnemySeen& enemy : field.Enemies)
            if (enemy.Climbing && enemy.Ladder >= 0 && enemy.Ladder < static_cast<int>(score.size())) {
                score[enemy.Ladder] += 1.0f + enemy.ClimbProgress;
                highest[enemy.Ladder] = std::max(highest[enemy.Ladder], enemy.ClimbProgress);
            }
        for (int i = 0; i < static_cast<int>(score.size()); ++i) {
            // A climber that reaches the top while the archer stands there kills it by touch.
            if (score[i] <= 0.0f || highest[i] > settings.LadderLatest ||
                NearStriker(field, field.Ladders[i].TopX, settings.TouchDistance))
                continue;
            const float distance = std::abs(field.Ladders[i].TopX - field.PlayerX);
            const float value = score[i] - distance * 0.01f; // the nearer of two equal ladders
            if (best < 0 || value > bestScore) {
                best = i;
                bestScore = value;
            }
        }
        if (best >= 0) {
            decision.Reason = MoveReason::Ladder;
            decision.Index = best;
            decision.TargetX = Clamp(field, StopBeforeStrikers(field, field.Ladders[best].TopX, settings.StandOff));
            return decision;
        }
    }

    // A ready barrel with a crowd coming at it.
    for (int i = 0; i < static_cast<int>(field.Barrels.size()); ++i) {
        const float x = field.Barrels[i].X;
        int crowd = 0;
        for (const EnemySeen& enemy : field.Enemies)
            if (!enemy.OnWall && !enemy.Climbing && enemy.Z >= settings.CrowdReachZ &&
                std::abs(enemy.X - x) <= settings.CrowdHalfWidth)
                ++crowd;
        if (crowd >= settings.CrowdForBarrel && !NearStriker(field, x, settings.TouchDistance)) {
            decision.Reason = MoveReason::Barrel;
            decision.Index = i;
            decision.TargetX = Clamp(field, StopBeforeStrikers(field, x, settings.StandOff));
            return decision;
        }
    }

    // The most urgent enemy: on the wall (nearest first), then the climber nearest to the top.
    int striker = -1;
    int climber = -1;
    int walker = -1;
    for (int i = 0; i < static_cast<int>(field.Enemies.size()); ++i) {
        const EnemySeen& enemy = field.Enemies[i];
        if (enemy.OnWall) {
            if (striker < 0 || std::abs(enemy.X - field.PlayerX) < std::abs(field.Enemies[striker].X - field.PlayerX))
                striker = i;
        } else if (enemy.Climbing) {
            if (climber < 0 || enemy.ClimbProgress > field.Enemies[climber].ClimbProgress) climber = i;
        } else if (walker < 0 || enemy.Z > field.Enemies[walker].Z) {
            walker = i;
        }
    }
    // An enemy on the wall first, else the climber nearest the top: stand off beside it (near enough to
    // be the nearest target, but not where it strikes or comes over the top).
    const int threat = striker >= 0 ? striker : climber;
    if (threat >= 0) {
        const EnemySeen& enemy = field.Enemies[threat];
        float side = field.PlayerX >= enemy.X ? 1.0f : -1.0f;
        float target = enemy.X + side * settings.StandOff;
        if (target < field.WallMinX || target > field.WallMaxX) target = enemy.X - side * settings.StandOff;
        decision.Reason = MoveReason::Threat;
        decision.Index = threat;
        decision.TargetX = Clamp(field, StopBeforeStrikers(field, target, settings.StandOff));
        return decision;
    }
    if (walker >= 0) {
        decision.Reason = MoveReason::Approach;
        decision.Index = walker;
        decision.TargetX = Clamp(field, StopBeforeStrikers(field, field.Enemies[walker].X, settings.StandOff));
        return decision;
    }
    return decision;
}

int ChooseBonus(std::span<const PlayerUpgradeType> offered) {
    // Shots that hit several enemies first, then by their measured worth to a round (docs/balance/bonuses.md):
    // headshots and a faster reload, then survival; the first level of more damage kills few enemies with
    // a shot less, so it comes late; money last.
    static constexpr PlayerUpgradeType Order[] = {
        PlayerUpgradeType::TripleShoot,    PlayerUpgradeType::Ricochet,   PlayerUpgradeType::ExplosionShoot,
        PlayerUpgradeType::Headshot,       PlayerUpgradeType::DecreaseReload, PlayerUpgradeType::LifeDrain,
        PlayerUpgradeType::CritShoot,      PlayerUpgradeType::StrongWall, PlayerUpgradeType::MoreHP,
        PlayerUpgradeType::IncreaseSpeed,  PlayerUpgradeType::IncreaseDamage, PlayerUpgradeType::Frost,
        PlayerUpgradeType::Heal,           PlayerUpgradeType::DecreasesActiveItemActivation,
        PlayerUpgradeType::Money};
    int best = 0;
    int bestRank = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(offered.size()); ++i) {
        const auto* found = std::find(std::begin(Order), std::end(Order), offered[i]);
        const int rank = static_cast<int>(found - std::begin(Order));
        if (rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

std::optional<std::string> ChooseUpgrade(std::span<const ShopOffer> offers, int purse, int reserve) {
    static constexpr const char* Preference[] = {"Damage", "Health", "Coins"};
    const auto rank = [](const std::string& name) {
        const auto* found = std::find(std::begin(Preference), std::end(Preference), name);
        return static_cast<int>(found - std::begin(Preference));
    };
    const ShopOffer* best = nullptr;
    for (const ShopOffer& offer : offers) {
        if (offer.Cost < 0 || purse - offer.Cost < reserve) continue;
        if (!best || offer.Cost < best->Cost || (offer.Cost == best->Cost && rank(offer.Name) < rank(best->Name)))
            best = &offer;
    }
    if (!best) return std::nullopt;
    return best->Name;
}

} // namespace App::Autoplay
