#pragma once
// The game configuration as a configuration asset of the content (one shared instance per address).
#include "data/config/GameConfig.h"
#include "platform/content/Asset.h"

namespace Modules::RP::Data {

class GameConfigAsset : public Engine::Asset, public GameConfig {};

} // namespace Modules::RP::Data
