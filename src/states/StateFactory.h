#pragma once
// The one way the game requests a state: a new state entity, whatever states exist already.
// The previous state entity is removed later by StateCleanupSystem.
#include <concepts>

#include "platform/ecs/World.h"
#include "states/Components.h"

namespace Modules::EventGroup {

// One of the five state tags.
template <class T>
concept StateTag = std::same_as<T, NextLevelState> || std::same_as<T, GamePlayState> ||
    std::same_as<T, RoundCompletedState> || std::same_as<T, RoundFailedState> ||
    std::same_as<T, RestartRoundState>;

class StateFactory {
public:
    StateFactory() = delete;

    // Creates a state entity: adds T, then GameState, then StateEnter; returns the entity.
    template <StateTag T> static int CreateState(Ecs::World& world) {
        const int entity = world.NewEntity();
        world.Add<T>(entity);
        world.Add<GameState>(entity);
        world.Add<StateEnter>(entity);
        return entity;
    }
};

} // namespace Modules::EventGroup
