#pragma once
// Components by which bonuses are applied and permanent upgrades bought. Every signal here is
// raised on a new entity of its own and removed by the game's end-of-frame step.
// Fields default to zero, matching a component added by Ecs::World::Get.
#include "game/upgrades/BoughtUpgradeType.h"
#include "game/upgrades/PlayerUpgradeType.h"

namespace Modules::RP::PlayerUpgrade::Components {

// Signal: apply a bonus at its level in the stored bonus array. LoadBonuses marks a restore from
// storage (start-up, world reset) rather than a new choice by the player.
struct NewUpgradeSignal {
    Data::PlayerUpgradeType Upgrade{};
    bool LoadBonuses = false;
};

// Signal: the more-health bonus was applied; raise the archer's maximum health.
struct AddMoreHPSignal {};

// Signal: the healing bonus was chosen.
struct HealSignal {};

// Signal: the money bonus was chosen at a level above 0.
struct AddMoneySignal {};

// Signal: a permanent upgrade was bought, or (LoadUpgrades) its stored count is being restored.
struct UpgradeBoughtSignal {
    Data::BoughtUpgradeType BoughtUpgradeType{};
    bool LoadUpgrades = false;
};

// Lasting component on a bullet: how many times it has bounced to a new target.
struct BulletRicocheted {
    int Count = 0;
};

// Tag on the entity of an extra shot signal raised by the multishot; its bullet gets reduced damage.
struct TripleShootTag {};

// Tag on the upgrade shop's screen entity until the shop's first set-up has run.
struct UpgradesShopUISpawnedTag {};

} // namespace Modules::RP::PlayerUpgrade::Components
