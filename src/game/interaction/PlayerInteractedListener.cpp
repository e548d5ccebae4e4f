/*
 * Counts down the time spent inside a trigger and shows it as a fill amount. Entering sets the
 * full and the remaining time, each Update while inside takes off the frame time, and at zero the
 * entity stored by EntityInit is signalled. Before EntityInit, or once that entity is gone, Update
 * does nothing.
 */
#include "game/interaction/PlayerInteractedListener.h"

#include "data/config/PlayerUpgradesExtension.h"
#include "feedback/SoundController.h"
#include "game/level/InteractionComponents.h"
#include "platform/scene/Time.h"

namespace Modules::RP::InteractionObject {

void PlayerInteractedListener::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    _world = &ecsWorld;
    _entity = ecsWorld.PackEntity(ecsEntity);
}

// With no config the time is 0, so the first Update inside the trigger activates the item.
float PlayerInteractedListener::ActivationTime() const {
    if (!_config) return 0.0f;
    const float stay =
        _type == InteractionType::Ladder ? _config->LadderStayToActivate : _config->BarrelStayToActivate;
    return stay - Data::PlayerUpgradesExtension::GetUpgrade(_config->ItemActivateTimeDecreaser,
                                                            _config->DecreasesActiveItemActivationLevel);
}

void PlayerInteractedListener::OnTriggerEnter(Engine::Collider&) {
    _startTime = _remainingTime = ActivationTime();
    _stayInTrigger = true;
}

void PlayerInteractedListener::OnTriggerExit(Engine::Collider&) {
    SetFill(0.0f);
    _stayInTrigger = false;
}

void PlayerInteractedListener::Update() {
    int entity = 0;
    if (!_world || _world->IsDestroyed() || !_entity.Unpack(*_world, entity) || !_stayInTrigger) return;
    _remainingTime -= Engine::Time::DeltaTime();
    // With a start of 2 and 0.5 remaining the fill is 0.75; a start of 0 or less cannot be divided
    // by and shows full.
    SetFill(_startTime > 0.0f ? 1.0f - _remainingTime / _startTime : 1.0f);
    if (_remainingTime > 0.0f) return;
    _world->Get<Components::PlayerInteractedSignal>(entity);
    if (SoundController* sounds = SoundController::Instance()) sounds->OnInteractiveObjectActivate();
    enabled = false;
}

void PlayerInteractedListener::SetFill(float amount) {
    if (Engine::Image* fill = _fill.Get()) fill->SetFillAmount(amount);
}

} // namespace Modules::RP::InteractionObject
