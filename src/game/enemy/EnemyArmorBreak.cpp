/*
 * Compares the health fraction with three one-time thresholds and drops the pieces that belong to
 * the enemy's type. TryBreak decides what falls; DetachArmor turns one piece into a free body and
 * schedules its removal.
 */
#include "game/enemy/EnemyArmorBreak.h"

#include "feedback/SoundController.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::Enemy::SceneComponents {

void EnemyArmorBreak::TryBreak(float hpPercentLeft) {
    using Data::EnemyTypes;
    // The thresholds are tested independently, so one hit from 0.7 to 0.3 passes all three in a
    // single call. Each flag is set whatever the type, and later hits or healing cannot trigger it
    // again.
    if (hpPercentLeft <= 0.66f && !_is66Break) {
        _is66Break = true;
        if (_type == EnemyTypes::Armor2) DetachArmor(_axe.Get());
    }
    if (hpPercentLeft <= 0.5f && !_is50Break) {
        _is50Break = true;
        if (_type == EnemyTypes::Armor1) DetachArmor(_helmet.Get());
        if (_type == EnemyTypes::Armor3)
            for (const auto& piece : _shield) DetachArmor(piece.Get());
    }
    if (hpPercentLeft <= 0.33f && !_is33Break) {
        _is33Break = true;
        if (_type == EnemyTypes::Armor2) DetachArmor(_helmet.Get());
    }
}

void EnemyArmorBreak::DetachArmor(Engine::Rigidbody* piece) {
    if (!piece) return;
    if (SoundController* sound = SoundController::Instance()) sound->OnArmorBreak();
    Engine::Transform& transform = piece->GetTransform();
    // Keeps the world pose, so the piece falls from where it was worn.
    transform.SetParent(nullptr, true);
    piece->IsKinematic = false;
    piece->UseGravity = true;
    piece->AddForceAtPosition({0.0f, 0.2f, 0.0f}, transform.GetPosition(), Engine::ForceMode::Impulse);
    const float liveTime = _config ? _config->ArmorLiveTime : 0.0f;
    Engine::SceneObject& object = piece->GetSceneObject();
    Engine::TweenManager* tweens = Engine::TweenManager::Current();
    if (!tweens) {
        Engine::Destroy(object, liveTime + 1.0f);
        return;
    }
    // The piece may be destroyed before the sequence ends, so the end step looks it up again.
    Engine::ObjectHandle handle = object;
    Engine::Sequence sequence = tweens->CreateSequence();
    sequence.AppendInterval(liveTime);
    sequence.Append(tweens->Scale(transform, glm::vec3(0.2f), 1.0f).SetEase(Engine::Ease::OutBack));
    sequence.OnComplete([handle] {
        if (Engine::SceneObject* target = handle.Get()) Engine::Destroy(*target);
    });
    sequence.SetTarget(object);
}

} // namespace Modules::RP::Enemy::SceneComponents
