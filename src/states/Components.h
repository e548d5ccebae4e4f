#pragma once
// Game-state tags. The current state is an entity carrying GameState and one state tag; StateEnter
// marks it during the frame in which it was created (removed by an end-of-frame step).
namespace Modules::EventGroup {

// The entity is a state entity.
struct GameState {};
// Signal: the state entity was created in this frame.
struct StateEnter {};
// Loading and presenting the current level before play.
struct NextLevelState {};
// The round is being played.
struct GamePlayState {};
// The level was won.
struct RoundCompletedState {};
// The level was lost.
struct RoundFailedState {};
// Restart requested; its entry handler turns it into NextLevelState at once.
struct RestartRoundState {};

} // namespace Modules::EventGroup
