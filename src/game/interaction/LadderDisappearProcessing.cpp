/*
 * Starts three things for each activated ladder: the visible tween sequence, a LadderFallen entity
 * with a timer for the landing, and the delayed destruction. They share their durations but do not
 * wait for one another, so a change to one timing has to reach all three. The Ladder record is
 * removed only after its bar, effect, foot and top have been used.
 */
#include "game/interaction/LadderDisappearProcessing.h"

#include "feedback/SoundController.h"
#include "game/interaction/Effects.h"
#include "levelspawner/Components.h"
#include "platform/tween/TweenManager.h"
#include "utils/Components.h"

namespace Modules::RP::InteractionObject::Systems {

void LadderDisappearProcessing::Run(Ecs::Systems&) {
    if (_gamePlay.Count() == 0) return;
    const float fallTime = _config->LadderDisappearTime;
    const float wait = _config->LadderWaitBeforeScaleDown;
    for (int ladder : _activated) {
        Components::Ladder& record = _activated.Get<Components::Ladder>(ladder);
        record.SetActiveProgressBar(false, 0);
        Engine::Transform* transform = _activated.Get<ViewHub::SceneView>(ladder).Transform.Get();

        if (transform) {
            if (Engine::TweenManager* tweens = Engine::TweenManager::Current()) {
                Engine::Sequence sequence = tweens->CreateSequence();
                sequence.Append(tweens->LocalRotate(*transform, {-180.0f, 0.0f, 0.0f}, fallTime)
                                    .SetEase(Engine::Ease::InCubic));
                // Appended after the rotation, so it fires on landing. The effect handle is copied
                // because the Ladder record is long deleted by then.
                sequence.AppendCallback([land = record.OnLand] {
                    if (Engine::ParticleSystem* effect = land.Get()) DetachAndPlay(*effect);
                });
                sequence.AppendCallback([] {
                    if (SoundController* sounds = SoundController::Instance()) sounds->OnLadderFall();
                });
                sequence.AppendInterval(wait);
                sequence.Append(tweens->Scale(*transform, glm::vec3(0.0f), SCALE_TIME));
            }
        }

        const Ecs::PackedEntity packed = _world->PackEntity(ladder);
        for (int climber : _climbers) {
            if (_climbers.Get<Components::Climbing>(climber).Ladder != packed) continue;
            if (Engine::Transform* body = _climbers.Get<ViewHub::SceneView>(climber).Transform.Get())
                if (transform) body->SetParent(transform, true);
            // Without Enemy the climber also drops out of the climbers filter, so no later ladder
            // handles it again.
            _world->Del<Enemy::Components::Enemy>(climber);
        }

        const int fallen = _world->NewEntity();
        Components::LadderFallen& landing = _world->Add<Components::LadderFallen>(fallen);
        // Copied now, because the record must not be read once Ladder is deleted below.
        landing.Begin = record.Begin;
        landing.End = record.End;
        _world->Add<Utils::WaitTimer>(fallen).RemainingTime = fallTime;
        _world->Add<LevelSpawner::LevelEntityTag>(fallen);

        _world->Del<Components::Ladder>(ladder);
        // With a fall of 0.6 and a wait of 1, this is 0.6 + 1 + 0.2 = 1.8 seconds, the summed
        // length of the sequence's steps.
        _world->Get<Utils::DestroyTag>(ladder).DestroyTime = fallTime + wait + SCALE_TIME;
    }
}

} // namespace Modules::RP::InteractionObject::Systems
