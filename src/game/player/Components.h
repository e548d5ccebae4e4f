#pragma once
// The archer's component, as far as the round flow needs it: its health, read when a won round
// saves it. The archer feature adds the rest of the record (health bar, shoot point, animations and
// target) when it is built.
// Limitations: minimal record; nothing here creates or updates it.
namespace Modules::RP::Player::Components {

// The archer; exactly one while a level with an archer is played.
struct Player {
    float CurrentHP = 0.0f; // current health
};

} // namespace Modules::RP::Player::Components
