#pragma once
// The base of every screen extension: a scene component on a screen's object tree that the screen
// system hooks into the entity world once, when it creates the screen (panels, labels, buttons).
// Limitations: Init runs once per screen and world; an extension added to a screen after it was
// created is never initialised.
#include "platform/scene/Component.h"

namespace Ecs {
class World;
}

namespace UICoreECS {

class AUIEntity : public Engine::Component {
public:
    // Attaches the extension to `world`; `screenEntity` is the screen's UIScreen entity.
    virtual void Init(Ecs::World& world, int screenEntity) = 0;
};

} // namespace UICoreECS
