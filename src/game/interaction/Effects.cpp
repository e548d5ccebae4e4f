/*
 * Lets an effect outlive the item it belonged to.
 */
#include "game/interaction/Effects.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "utils/DestroyInTime.h"

namespace Modules::RP::InteractionObject {

void DetachAndPlay(Engine::ParticleSystem& effect) {
    Engine::SceneObject& object = effect.GetSceneObject();
    object.GetTransform().SetParent(nullptr, true);
    effect.Play();
    // A duration of 2 with a longest life of 1.5 gives 3.5 seconds; a looping effect gets no
    // timer.
    if (!effect.Loop)
        object.AddComponent<Utils::SceneComponents::DestroyInTime>().LifeTime =
            effect.Duration + effect.StartLifetime.y;
}

} // namespace Modules::RP::InteractionObject
