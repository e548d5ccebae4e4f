/*
 * Clears the stored levels before raising the signals, because NewUpgradeProcessing reads its
 * levels from storage when it handles them.
 */
#include "game/bonuses/PlayerUpgradesReset.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/upgrades/Components.h"

namespace Modules::RP::PlayerUpgrade {

void PlayerUpgradesReset::Run(Ecs::Systems&) {
    if (_spawned.Count() == 0 || _config->GetWorldWaveNumber() != 1) return;
    Data::PlayerDataSerializer::ResetBonuses();
    for (int32_t i = 0; i < Data::PlayerUpgradeTypeCount; ++i) {
        auto& signal = _world->Add<Components::NewUpgradeSignal>(_world->NewEntity());
        signal.Upgrade = static_cast<Data::PlayerUpgradeType>(i);
        // Without this flag NewUpgradeProcessing would add one to each level instead of applying
        // the cleared one.
        signal.LoadBonuses = true;
    }
}

} // namespace Modules::RP::PlayerUpgrade
