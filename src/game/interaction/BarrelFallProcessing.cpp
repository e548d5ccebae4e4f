/*
 * Builds one chain of tweens for each activated barrel and returns at once; the motion then plays
 * out over later frames. Changes that must hold immediately are made before the chain, while those
 * tied to a moment of the fall sit in callbacks. The callbacks capture handles instead of the
 * component reference and resolve them when they run, because the barrel may be gone by then.
 */
#include "game/interaction/BarrelFallProcessing.h"

#include "data/progress/PlayerDataSerializer.h"
#include "game/interaction/Effects.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::InteractionObject::Systems {

void BarrelFallProcessing::Run(Ecs::Systems&) {
    for (int entity : _activated) {
        Data::PlayerDataSerializer::AddBarrelsBought(-1);
        const Components::Barrel& barrel = _activated.Get<Components::Barrel>(entity);
        if (Engine::NavMeshObstacle* obstacle = barrel.Obstacle.Get()) obstacle->enabled = false;
        if (Engine::Collider* killBox = barrel.KillBox.Get()) killBox->enabled = true;
        if (Engine::SceneObject* bar = barrel.ProgressBar.Get()) bar->SetActive(false);

        Engine::Transform* transform = _activated.Get<ViewHub::SceneView>(entity).Transform.Get();
        Engine::TweenManager* tweens = Engine::TweenManager::Current();
        if (!transform || !tweens) continue;

        const float tipTime = _config->BarrelInitRotateTime;
        const glm::vec3 fallPoint = barrel.FallPoint;
        // Straight above the fall point at the barrel's present height: a barrel at (2, 5, 1) with
        // fall point (4, 0, -3) gets (4, 5, -3), so the slide is level and the drop after it
        // vertical.
        const glm::vec3 overEdge(fallPoint.x, transform->GetPosition().y, fallPoint.z);
        Engine::Sequence sequence = tweens->CreateSequence();
        sequence.Append(tweens->LocalRotate(*transform, {-90.0f, 0.0f, 90.0f}, tipTime)
                            .OnComplete([visual = barrel.Visual] {
                                Engine::SceneObject* model = visual.Get();
                                Engine::TweenManager* manager = Engine::TweenManager::Current();
                                if (!model || !manager) return;
                                // The endless spin is a tween of its own on the visual object, so
                                // it neither holds up the sequence nor turns the transform that
                                // the sequence moves.
                                manager
                                    ->LocalRotate(model->GetTransform(), {0.0f, 90.0f, 0.0f}, SpinStepTime,
                                                  Engine::RotateMode::LocalAxisAdd)
                                    .SetEase(Engine::Ease::Linear)
                                    .SetLoops(-1, Engine::LoopType::Incremental);
                            }));
        sequence.Join(tweens->Move(*transform, overEdge, tipTime)
                          .SetDelay(tipTime * 0.5f)
                          .SetEase(Engine::Ease::Linear));
        sequence.Append(
            tweens->Move(*transform, fallPoint, _config->BarrelFloatDownTime).SetEase(Engine::Ease::Linear));
        sequence.AppendCallback([fallDown = barrel.FallDown, roll = barrel.Roll] {
            if (Engine::ParticleSystem* effect = fallDown.Get()) DetachAndPlay(*effect);
            if (Engine::ParticleSystem* effect = roll.Get()) effect->Play();
        });
        // Relative, so that each loop steps on from where the barrel is; as an absolute target,
        // (0, 0, -1) would pull it toward its parent's origin.
        sequence.Append(tweens->LocalMove(*transform, {0.0f, 0.0f, -1.0f}, _config->BarrelOneStepMoveTime)
                            .SetRelative()
                            .SetEase(Engine::Ease::Linear)
                            .SetLoops(RollSteps, Engine::LoopType::Incremental));
        // Bound to the whole sequence, so the kill box stays on through tip, drop and roll.
        sequence.OnComplete([killBox = barrel.KillBox] {
            if (Engine::Collider* box = killBox.Get()) box->enabled = false;
        });
    }
}

} // namespace Modules::RP::InteractionObject::Systems
