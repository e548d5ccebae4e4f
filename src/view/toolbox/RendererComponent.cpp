/*
 * Copies the authored renderer handle into the entity's RendererRef; it makes no null check.
 */
#include "view/toolbox/RendererComponent.h"

#include "view/toolbox/Components.h"

namespace Modules::Toolbox {

void RendererComponent::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    ecsWorld.Get<RendererRef>(ecsEntity).Ref = _renderer;
}

} // namespace Modules::Toolbox
