#pragma once
// The name of a configuration asset: the last segment of the address it was loaded from
// ("config/input/UserInput" -> "UserInput"), as a file's name is its name in an editor. Providers that
// name their system group "after the asset" use it.
// Limitations: an asset made in code has no address and so an empty name.
#include <string>

#include "platform/content/Asset.h"

namespace Modules::ViewHub {

// The asset's name; "" for an asset without an address.
std::string AssetName(const Engine::Asset& asset);

} // namespace Modules::ViewHub
