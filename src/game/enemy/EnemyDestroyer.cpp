/*
 * Takes each dying enemy through one pass in which everything that needs the Enemy record (coins,
 * death animation, ragdoll push) comes before that record is removed. The removal also drops the
 * entity from _dying, so its coins are paid once even if DestroySignal stays on it. The coin sound
 * waits until after the loop and plays once however many enemies died.
 */
#include "game/enemy/EnemyDestroyer.h"

#include "feedback/SoundController.h"
#include "game/enemy/EnemyAnimations.h"
#include "platform/scene/Random.h"
#include "utils/Components.h"
#include "view/toolbox/RagdollComponent.h"

namespace Modules::RP::Enemy::Systems {

void EnemyDestroyer::Run(Ecs::Systems&) {
    bool paid = false;
    for (int entity : _dying) {
        const Components::Enemy& enemy = _dying.Get<Components::Enemy>(entity);
        const float disappear = enemy.Config ? enemy.Config->DisappearWaiter : 0.0f;
        Currency::Wallet& player = _wallets->Player();
        player.SetAmount(
            Currency::AddAmounts(player.Amount(), enemy.Config ? enemy.Config->CoinsForKill : 0));
        paid = paid || (enemy.Config && enemy.Config->CoinsForKill > 0);
        Toolbox::RagdollComponent* ragdoll = _dying.Get<Toolbox::RagdollRef>(entity).Ref.Get();
        if (SceneComponents::EnemyAnimations* animations = enemy.Animations.Get())
            animations->OnDeath(disappear, ragdoll);
        if (ragdoll) {
            ragdoll->ToggleRagdoll(true);
            const glm::vec2 c = Engine::Random::InsideUnitCircle();
            const float randomness = _config->OnKillForceRandomness;
            // The random part acts in x and y only: with a randomness of 5, the circle point (0.6,
            // -0.8) adds (3, -4, 0) to the configured push.
            ragdoll->AddForce(_config->OnKillRagdollForcePush +
                              glm::vec3(c.x * randomness, c.y * randomness, 0.0f));
        }
        // The tag goes on first so that the entity never runs out of components in between.
        _world->Get<Utils::DestroyTag>(entity).DestroyTime = 2.0f * disappear;
        // `enemy` refers into the removed component, so nothing may read it from here on.
        _world->Del<Components::Enemy>(entity);
    }
    // The kill's coins are heard as they reach the wallet.
    if (paid)
        if (SoundController* sound = SoundController::Instance()) sound->OnCoinPickup();
}

} // namespace Modules::RP::Enemy::Systems
