#pragma once
// The stay-to-activate countdown of ladders and barrels: a view component on the trigger the archer
// steps into. Entering starts (or restarts) the countdown from the item's activation time, leaving
// stops it and empties the fill; when it runs out the item's entity gets PlayerInteractedSignal, the
// activation sound plays and the listener stops for good, so an item activates once.
// The trigger's collision layers decide who can reach it; any collider that does counts.
// Limitations: the countdown runs in the component's own Update, in every game state; the world given
// at spawn must outlive the object.
#include <memory>

#include "data/config/GameConfigAsset.h"
#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "view/ViewComponent.h"

namespace Modules::RP::InteractionObject {

enum class InteractionType { Ladder = 0, Barrel = 1 };

class PlayerInteractedListener : public ViewHub::ViewComponent {
public:
    InteractionType _type = InteractionType::Ladder;
    std::shared_ptr<Data::GameConfigAsset> _config;
    Engine::Ref<Engine::Image> _fill; // fill amount = progress of the current stay
    Ecs::PackedEntity _entity;        // set at entity initialisation
    bool _stayInTrigger = false;
    float _remainingTime = 0.0f;
    float _startTime = 0.0f; // the full activation time of the current stay

    void EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool parentOnScene) override;
    // The item's stay time less the activation bonus of the current level.
    float ActivationTime() const;

protected:
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void SetFill(float amount);
    Ecs::World* _world = nullptr;
};

} // namespace Modules::RP::InteractionObject
