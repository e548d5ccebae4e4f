#pragma once
// An upgradable value as a configuration asset of the content (one shared instance per address).
#include "data/tuning/UpgradableValue.h"
#include "platform/content/Asset.h"

namespace Modules::Upgradables::Data {

class UpgradableValueAsset : public Engine::Asset, public UpgradableValue {};

} // namespace Modules::Upgradables::Data
