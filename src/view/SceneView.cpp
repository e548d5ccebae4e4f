#include "view/SceneView.h"

#include "platform/scene/SceneManager.h"

namespace Modules::ViewHub {

void SceneView::AutoReset(SceneView& view) {
    // A destroyed object reads as null through the handle; an already marked one is left to go.
    if (Engine::SceneObject* object = view.SceneObject.Get()) Engine::Destroy(*object);
    view.SceneObject.Reset();
    view.Transform.Reset();
}

} // namespace Modules::ViewHub
