/*
 * Sends two kinds of hit through HitEnemy, which sets the two flags that Run clears first and
 * reads at the end for sound and haptics. The order of the loops matters: the arrow loop puts
 * HittedSignal on its enemy, so running it first would let the other loop deal the same hit again.
 * Neither loop removes the signals it reads.
 */
#include "game/enemy/EnemyHittedProcessing.h"

#include "feedback/Misc.h"
#include "feedback/SoundController.h"
#include "game/common/Components.h"
#include "game/enemy/EnemyAnimations.h"
#include "platform/tween/TweenManager.h"

namespace Modules::RP::Enemy::Systems {

void EnemyHittedProcessing::Run(Ecs::Systems&) {
    if (_hitted.Count() == 0 && _bulletHits.Count() == 0) return;
    _isHittedEnemy = false;
    _isKilledEnemy = false;
    for (int entity : _hitted)
        HitEnemy(_hitted.Get<Components::Enemy>(entity), entity,
                 _hitted.Get<Shooting::Components::HittedSignal>(entity).CustomDamage);
    for (int signalEntity : _bulletHits) {
        const auto& hit = _bulletHits.Get<Shooting::Components::BulletHittedEnemySignal>(signalEntity);
        int enemy = 0;
        // The enemy may be gone, or already a body whose Enemy record EnemyDestroyer removed; such
        // arrows do nothing.
        if (!hit.Enemy.Unpack(*_world, enemy) || !_world->Has<Components::Enemy>(enemy)) continue;
        const float damage = hit.CustomDamage;
        HitEnemy(_world->Get<Components::Enemy>(enemy), enemy, damage);
        // Two arrows on one enemy both deal their damage, but the signal keeps only the later
        // value.
        _world->Get<Shooting::Components::HittedSignal>(enemy).CustomDamage = damage;
    }
    if (_isHittedEnemy) {
        if (SoundController* sound = SoundController::Instance()) {
            sound->OnEnemyHit();
            if (_isKilledEnemy) sound->OnKill();
        }
        Misc::PlayVibro(Engine::Haptics::HapticStrength::Rigid);
    }
}

void EnemyHittedProcessing::HitEnemy(Components::Enemy& enemy, int entity, float damage) {
    // Written as a negation so that NaN also falls back to the archer's damage.
    if (!(damage > 0.0f))
        damage = _config->GetPlayerDamage(_upgrades->DamageIncreasedLevel, _upgrades->DamageBought);
    const float old = enemy.CurrentHP;
    enemy.CurrentHP = old - damage;
    Engine::Slider* bar = enemy.HPBar.Get();
    if (SceneComponents::EnemyAnimations* animations = enemy.Animations.Get()) {
        const float maximum = bar ? bar->GetMaxValue() : (enemy.Config ? enemy.Config->HP : 0.0f);
        // The share is not clamped: 30 health less 40 damage with a maximum of 100 passes -0.1.
        animations->OnHit(maximum > 0.0f ? (old - damage) / maximum : 0.0f);
    }
    if (bar) {
        Engine::TweenManager* tweens = Engine::TweenManager::Current();
        const float value = enemy.CurrentHP;
        if (tweens) {
            // The tween runs on after this call, so its callbacks hold a Ref and test it each time
            // in case the bar is gone.
            Engine::Ref<Engine::Slider> handle = bar;
            tweens
                ->To([handle] { return handle.Get() ? handle->GetValue() : 0.0f; },
                     [handle](float v) {
                         if (Engine::Slider* slider = handle.Get()) slider->SetValue(v);
                     },
                     value, 0.2f)
                .SetTarget(*bar);
        } else {
            bar->SetValue(value);
        }
        bar->GetSceneObject().SetActive(true);
    }
    if (enemy.CurrentHP <= 0.0f) {
        // Only the hit that takes health from above 0 counts as a kill, so further hits on a dying
        // enemy do not repeat the kill sound.
        _isKilledEnemy = _isKilledEnemy || old > 0.0f;
        _world->Get<RP::Components::DestroySignal>(entity);
    }
    _isHittedEnemy = true;
}

} // namespace Modules::RP::Enemy::Systems
