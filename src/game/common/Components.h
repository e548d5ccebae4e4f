#pragma once
// Components shared by many game features: death and timed-death signals, round markers and the
// request to offer the barrel shop.
namespace Modules::RP::Components {

// Signal: the entity has died or finished and is removed this frame by the destroyer of its kind.
struct DestroySignal {};

// Countdown after which DestroySignal is raised and this component removed.
struct DestroyAfterTime {
    float RemainingTime; // seconds
};

// Signal on an entity of its own: the last enemy of a level that is not the last of its world died.
struct LastEnemyKilled {};

// Tag on an entity of its own: start the next level without the start screen.
struct SkipTTSTag {};

} // namespace Modules::RP::Components

namespace Modules::RP::InteractionObject::Components {

// Request to offer the barrel shop before the next level.
struct ShowBarrelShopTag {};

} // namespace Modules::RP::InteractionObject::Components
