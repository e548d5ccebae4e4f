/*
 * Hides the tutorial objects by polling filters, with no stored state; an object that is already
 * destroyed reads as null and is passed over.
 */
#include "game/tutorial/HideOnTutorialEndProcessing.h"

namespace Modules::RP::Tutorial::Systems {

void HideOnTutorialEndProcessing::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0 || _tutorialEnemies.Count() > 0) return;
    for (int entity : _toHide)
        if (Engine::SceneObject* object = _toHide.Get<Components::HideOnTutorialEnd>(entity).ToHide.Get())
            object->SetActive(false);
}

} // namespace Modules::RP::Tutorial::Systems
