#pragma once
// Registers the view-binding types with the content registry: ViewElement, ViewHubProvider and the
// general view components of Modules::Toolbox. Register these before game templates that derive from
// ViewElement (they copy its fields with FieldsOf<ViewElement>).
#include "platform/content/ComponentRegistry.h"

namespace Modules::ViewHub {

void RegisterViewTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::ViewHub
