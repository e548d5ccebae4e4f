#pragma once
// An upgradable 3-vector as a configuration asset of the content (one shared instance per address).
#include "data/tuning/UpgradableVector.h"
#include "platform/content/Asset.h"

namespace Modules::Upgradables::Data {

class UpgradableVectorAsset : public Engine::Asset, public UpgradableVector {};

} // namespace Modules::Upgradables::Data
