#pragma once
// Content registration of the bonus choice: the offer assets (fixed offers by world and level, the
// random candidate lists) and the bonus screen's extension and buttons.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::PlayerUpgrade {

// Registers PlayerBonusesAtLevelConfig, BonusesRandomConfig, ChooseBonusUI and BonusButtonUI.
void RegisterBonusTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::PlayerUpgrade
