#pragma once
// Turns the tap entities into the joystick output: where the thumb goes down becomes the centre, and
// the thumb's offset from it in radii (dead zone, axis options, snapping and the dynamic centre of
// the JoystickConfig applied) is written every frame to the one JoystickData entity it creates at
// init. It runs in every game state; only the drawing is limited to gameplay.
// Without a config it logs an error once and uses the default values. Without a bound pointer input
// the pointer reads as (0, 0).
// Limitations: one pointer; the data entity is re-created if something destroyed it.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "input/Components.h"
#include "input/JoystickConfig.h"
#include "input/JoystickData.h"
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/Systems.h"

namespace Modules::Joystick {

// The primary pointer in screen pixels with y up (z = 0); (0, 0, 0) when no input is bound.
glm::vec3 PointerScreenPosition();

class JoystickSystem final : public Ecs::IInitSystem, public Ecs::IRunSystem {
public:
    explicit JoystickSystem(std::shared_ptr<const JoystickConfig> config);

    void Inject(Ecs::Injector& in) { in(_world)(_tapUps)(_tapDowns)(_holds); }
    // Creates the data entity.
    void Init(Ecs::Systems& systems) override;
    // Follows the thumb and updates the data.
    void Run(Ecs::Systems& systems) override;

    // The output (Horizontal, Vertical).
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The horizontal output, snapped when SnapX.
    float Horizontal() const;
    // The vertical output, snapped when SnapY.
    float Vertical() const;

private:
    // The raw input from the thumb's offset to the centre.
    void Drag();
    // Dynamic centre, dead zone and the unit-length cap for an input of length m and direction n.
    void HandleInput(float magnitude, glm::vec2 normalised);
    // -1, 0 or 1 for one axis's value, by the input's angle to straight up.
    float SnapFloat(float value, AxisOptions snapAxis) const;
    // The data component, re-creating its entity when needed.
    JoystickData& Data();

    std::shared_ptr<const JoystickConfig> _config;
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<UserInput::OnScreenTapUp>> _tapUps;
    Ecs::FilterInject<Ecs::Inc<UserInput::OnScreenTapDown>> _tapDowns;
    Ecs::FilterInject<Ecs::Inc<UserInput::OnScreenHold>> _holds;
    Ecs::PackedEntity _joystickData;
    glm::vec2 _input{0.0f};
    glm::vec3 _downPosition{0.0f};
};

} // namespace Modules::Joystick
