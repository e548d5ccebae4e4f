/*
 * Start launches a single countdown that ends by destroying the whole scene object, with this
 * component and its siblings.
 */
#include "utils/DestroyInTime.h"

#include "platform/scene/SceneManager.h"

namespace Modules::Utils::SceneComponents {

void DestroyInTime::Start() {
    StartRoutine(DestroyAfterLifeTime());
}

Engine::Routine DestroyInTime::DestroyAfterLifeTime() {
    co_await Engine::WaitForSeconds(LifeTime);
    Engine::Destroy(GetSceneObject());
}

} // namespace Modules::Utils::SceneComponents
