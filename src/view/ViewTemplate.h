#pragma once
// An entity template named by address, ready to allocate: Allocate instantiates a fresh copy of the
// whole template at its authored position and rotation, without a parent, and spawns the copy's root
// ViewElement with the given entity.
// Templates are content data here, not live objects, so this wrapper around a TemplateRef is what
// "allocating from a template" means; callers that place instances themselves instantiate the
// TemplateRef and call ViewElement::Spawn directly.
// Limitations: the copy goes into the scene manager of the template's content database.
#include "platform/content/References.h"
#include "view/IUViewElement.h"

namespace Modules::ViewHub {

class ViewTemplate final : public IUViewElement {
public:
    ViewTemplate() = default;
    explicit ViewTemplate(Engine::TemplateRef source) : _source(std::move(source)) {}

    // A spawned copy's root. An empty reference, a failed instantiation or a root without a
    // ViewElement is logged and returns nullptr (a copy without a ViewElement is destroyed again).
    Engine::SceneObject* Allocate(int entity, Ecs::World& world) override;

    const Engine::TemplateRef& GetSource() const { return _source; }

private:
    Engine::TemplateRef _source;
};

} // namespace Modules::ViewHub
