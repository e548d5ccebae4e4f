#pragma once
// Content registration of the interactive objects' scene types: the stay-to-activate listener, the
// barrel's kill box, the ladder-danger indicators and the barrel shop with its buttons.
// The view types must be registered first.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::InteractionObject {

void RegisterInteractionTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::InteractionObject
