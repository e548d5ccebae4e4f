#pragma once
// A mapping range as a configuration asset of the content (one shared instance per address).
#include "data/tuning/MappingRange.h"
#include "platform/content/Asset.h"

namespace Modules::Utils::Data {

class MappingRangeAsset : public Engine::Asset, public MappingRange {};

} // namespace Modules::Utils::Data
