/*
 * Subtracts each blow through Player::SetHP, so the bar follows, then gives one round of feedback
 * for the whole frame.
 */
#include "game/player/PlayerHittedProcessing.h"

#include "feedback/Misc.h"
#include "feedback/SoundController.h"
#include "game/common/Components.h"
#include "platform/camera/Camera.h"

namespace Modules::RP::Player::Systems {

void PlayerHittedProcessing::Run(Ecs::Systems&) {
    bool hit = false;
    for (int entity : _hitted) {
        auto& player = _hitted.Get<Components::Player>(entity);
        player.SetHP(player.CurrentHP - _hitted.Get<Enemy::Components::EnemyHittedSignal>(entity).Damage);
        // CurrentHP is read back after SetHP stored it. PlayerDestroyer runs later in the same
        // frame and acts on the signal.
        if (player.CurrentHP <= 0.0f) _world->Get<Modules::RP::Components::DestroySignal>(entity);
        hit = true;
    }
    if (!hit) return;
    if (SoundController* sound = SoundController::Instance()) sound->OnPlayerHit();
    Misc::PlayVibro(Engine::Haptics::HapticStrength::Rigid);
    if (Engine::Camera* camera = Engine::Camera::Main()) camera->Shake(0.18f, 0.3f);
}

} // namespace Modules::RP::Player::Systems
