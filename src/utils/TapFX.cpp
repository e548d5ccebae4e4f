/*
 * Turns a press into an effect in the world; the ray is cast only once a physics world and an
 * effect are known to exist.
 */
#include "utils/TapFX.h"

#include "platform/content/Instantiate.h"
#include "platform/physics/PhysicsWorld.h"

namespace Modules::Utils::SceneComponents {

void TapFX::OnPointerDown(const Engine::PointerEventData& event) {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    Engine::RaycastHit hit;
    if (!physics || !Effect || !physics->Raycast(event.Position, hit)) return;
    Engine::Instantiate(Effect, hit.Point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace Modules::Utils::SceneComponents
