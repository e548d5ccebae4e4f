#include "game/bonuses/PlayerUpgradesInit.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/upgrades/Components.h"

namespace Modules::RP::PlayerUpgrade {

void PlayerUpgradesInit::Init(Ecs::Systems&) {
    using Data::PlayerDataSerializer;
    const std::vector<int32_t> bought = PlayerDataSerializer::GetBoughtUpgrades();
    for (std::size_t i = 0; i < bought.size(); ++i) {
        if (bought[i] <= 0) continue;
        auto& signal = _world->Add<Components::UpgradeBoughtSignal>(_world->NewEntity());
        signal.BoughtUpgradeType = static_cast<Data::BoughtUpgradeType>(i);
        signal.LoadUpgrades = true;
    }
    // Every type is visited whatever the stored array holds: a corrupt or short array must still
    // raise the wall's signal, or the wall level stays 0 and the level has no wall at all.
    const std::vector<int32_t> bonuses = PlayerDataSerializer::GetBonuses();
    for (int32_t i = 0; i < Data::PlayerUpgradeTypeCount; ++i) {
        const auto type = static_cast<Data::PlayerUpgradeType>(i);
        if (type != Data::PlayerUpgradeType::StrongWall && PlayerDataSerializer::ElementAt(bonuses, i) <= 0)
            continue;
        auto& signal = _world->Add<Components::NewUpgradeSignal>(_world->NewEntity());
        signal.Upgrade = type;
        signal.LoadBonuses = true;
    }
}

} // namespace Modules::RP::PlayerUpgrade
