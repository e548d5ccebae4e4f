/*
 * Reads the stored levels, changes them signal by signal, puts each result into effect and saves
 * them once at the end. PlayerUpgradesInit and PlayerUpgradesReset send signals with LoadBonuses
 * set, which apply a level without raising it.
 */
#include "game/bonuses/NewUpgradeProcessing.h"

#include <cstdint>

#include "data/progress/PlayerDataSerializer.h"

namespace Modules::RP::PlayerUpgrade {

void NewUpgradeProcessing::Run(Ecs::Systems&) {
    if (_signals.Count() == 0) return;
    // Read afresh in each frame with signals, because PlayerUpgradesReset clears the storage
    // directly.
    _levels = Data::PlayerDataSerializer::GetBonuses();
    // Pads a short array with zeros and cuts a long one, so the index check below is enough for
    // every access.
    _levels.resize(Data::PlayerUpgradeTypeCount, 0);
    for (int entity : _signals) {
        const auto& signal = _signals.Get<Components::NewUpgradeSignal>(entity);
        const int32_t index = static_cast<int32_t>(signal.Upgrade);
        if (index < 0 || index >= Data::PlayerUpgradeTypeCount) continue; // not a bonus type: nothing to apply
        // A stored level at the top of the range (a forged save) stays there instead of wrapping.
        if (!signal.LoadBonuses && _levels[index] < INT32_MAX) ++_levels[index];
        // The wall never drops below level 1, even after a reset, and the save below stores that
        // 1.
        if (signal.Upgrade == Data::PlayerUpgradeType::StrongWall && _levels[index] == 0) _levels[index] = 1;
        Apply(signal.Upgrade, _levels[index]);
    }
    Data::PlayerDataSerializer::SaveBonuses(_levels);
}

void NewUpgradeProcessing::Apply(Data::PlayerUpgradeType type, int32_t level) {
    using T = Data::PlayerUpgradeType;
    Data::PlayerUpgrades& u = *_upgrades;
    switch (type) {
    case T::TripleShoot: u.TripleShotLevel = level; break;
    case T::Ricochet: u.RicochetLevel = level; break;
    case T::ExplosionShoot: u.ExplosionShotLevel = level; break;
    case T::IncreaseSpeed: u.SpeedIncreasedLevel = level; break;
    case T::DecreaseReload: u.DecreasedReloadLevel = level; break;
    // Signalled at level 0 too, so a reset also reaches whatever handles the signal.
    case T::MoreHP:
        u.MoreHPLevel = level;
        Raise<Components::AddMoreHPSignal>();
        break;
    // Ignores the level, so a reset heals the archer as well.
    case T::Heal: Raise<Components::HealSignal>(); break;
    case T::IncreaseDamage: u.DamageIncreasedLevel = level; break;
    case T::DecreasesActiveItemActivation: _config->DecreasesActiveItemActivationLevel = level; break;
    case T::CritShoot: u.CritLevel = level; break;
    case T::Headshot: u.HeadShotLevel = level; break;
    case T::StrongWall: u.WallLevel = level; break;
    case T::LifeDrain: u.LifeDrainLevel = level; break;
    // The reset applies every type at level 0, and that must not pay out.
    case T::Money:
        if (level > 0) Raise<Components::AddMoneySignal>();
        break;
    case T::Frost: u.FrostLevel = level; break;
    }
}

} // namespace Modules::RP::PlayerUpgrade
