/*
 * Acts only in runs that see LevelSpawnedSignal, and does nothing without a current tween manager.
 */
#include "game/level/TweenCleanup.h"

#include "platform/tween/TweenManager.h"

namespace Modules {

void TweenCleanup::Run(Ecs::Systems&) {
    if (_spawned.Count() == 0) return;
    if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) tweens->CompleteAll();
}

} // namespace Modules
