#pragma once
// View component that hands its renderer to the entity (RendererRef): visibility tests and material
// swaps work on the entity.
#include "platform/render/Renderable.h"
#include "platform/scene/Ref.h"
#include "view/ViewComponent.h"

namespace Modules::Toolbox {

class RendererComponent : public Modules::ViewHub::ViewComponent {
public:
    Engine::Ref<Engine::Renderable> _renderer; // authored: a mesh or trail renderer

    // Sets the entity's RendererRef to `_renderer`.
    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
};

} // namespace Modules::Toolbox
