#pragma once
// Registers the currency types with the content registry: the wallets' installer, the systems
// provider and the wallet label.
#include "platform/content/ComponentRegistry.h"

namespace Modules::Currency {

// Adds every type of the currency module to `registry`.
void RegisterCurrencyTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::Currency
