#pragma once
// Content registration of the upgrade shop: the shop extension and its offers.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::PlayerUpgrade::UI {

void RegisterUpgradeShopTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::PlayerUpgrade::UI
