#include "platform/content/Asset.h"

namespace Engine {

Asset::~Asset() = default;

} // namespace Engine
