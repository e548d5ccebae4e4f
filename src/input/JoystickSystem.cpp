/*
 * Computes the joystick output from the pointer and the tap entities. Run updates the raw input
 * and the centre, Drag and HandleInput shape that input, and Direction applies snapping on the way
 * out to the data entity. The raw input and the centre persist between runs, so a frame without
 * tap or hold entities repeats the last values. The tap entities must be current before Run.
 */
#include "input/JoystickSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "input/PointerInput.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"

namespace Modules::Joystick {

glm::vec3 PointerScreenPosition() {
    const Engine::Input* input = UserInput::GetPointerInput();
    if (!input) return glm::vec3(0.0f);
    const glm::vec2 pixel = input->GetPointerPosition();
    // The y axis is flipped here: on a screen 1080 pixels high, a pointer at y 200 reads as 880.
    return {pixel.x, Engine::Screen::Size().y - pixel.y, 0.0f};
}

JoystickSystem::JoystickSystem(std::shared_ptr<const JoystickConfig> config) : _config(std::move(config)) {
    if (!_config) {
        Engine::Log::Error("JoystickSystem: no JoystickConfig is set; the default values are used");
        _config = std::make_shared<const JoystickConfig>();
    }
}

void JoystickSystem::Init(Ecs::Systems&) {
    Data();
}

JoystickData& JoystickSystem::Data() {
    int entity = 0;
    // The packed handle fails to unpack before the first creation and after the entity is
    // destroyed; both cases lead to a new entity, whose component starts from the struct's
    // defaults.
    if (!_joystickData.Unpack(*_world, entity) || !_world->Has<JoystickData>(entity)) {
        entity = _world->NewEntity();
        _joystickData = _world->PackEntity(entity);
    }
    return _world->Get<JoystickData>(entity);
}

void JoystickSystem::Run(Ecs::Systems&) {
    // The order matters: a release clears the input first, then a press sets the new centre, and
    // only then does Drag measure from it. On the press frame the offset is therefore zero.
    if (_tapUps.Count() != 0) _input = glm::vec2(0.0f);
    if (_tapDowns.Count() != 0) _downPosition = PointerScreenPosition();
    if (_tapDowns.Count() != 0 || _holds.Count() != 0) Drag();

    JoystickData& data = Data();
    const glm::vec2 direction = Direction();
    // The delta is taken before Input is overwritten. Going from 0.25 to 0.75 on an axis gives
    // -0.5.
    data.InputDelta = data.Input - direction;
    data.Input = direction;
    data.BodyPosition = glm::vec2(_downPosition);
}

void JoystickSystem::Drag() {
    const glm::vec3 pointer = PointerScreenPosition();
    // With the centre at (100, 100), the thumb at (164, 100) and Radius 128 this gives (0.5, 0).
    // Dropped axes are cleared before the length is taken, so they count towards neither the dead
    // zone nor the dynamic centre.
    _input = (glm::vec2(pointer) - glm::vec2(_downPosition)) / _config->Radius;
    if (_config->axisOptions == AxisOptions::Vertical) _input.x = 0.0f;
    if (_config->axisOptions == AxisOptions::Horizontal) _input.y = 0.0f;
    const float magnitude = glm::length(_input);
    const glm::vec2 normalised = magnitude > 0.0f ? _input / magnitude : glm::vec2(0.0f);
    HandleInput(magnitude, normalised);
}

void JoystickSystem::HandleInput(float magnitude, glm::vec2 normalised) {
    if (_config->isDynamic && magnitude > _config->MoveThreshold) {
        // Moves the centre just far enough to leave the thumb MoveThreshold radii away. With
        // Radius 128, threshold 1 and magnitude 1.5 the shift is 64 pixels. The input of this run
        // keeps its value from before the shift.
        const glm::vec2 shift = normalised * (magnitude - _config->MoveThreshold) * _config->Radius;
        _downPosition.x += shift.x;
        _downPosition.y += shift.y;
    }
    if (magnitude > _config->DeadZone) {
        if (magnitude > 1.0f) _input = normalised;
    } else {
        _input = glm::vec2(0.0f);
    }
}

float JoystickSystem::Horizontal() const {
    return _config->SnapX ? SnapFloat(_input.x, AxisOptions::Horizontal) : _input.x;
}

float JoystickSystem::Vertical() const {
    return _config->SnapY ? SnapFloat(_input.y, AxisOptions::Vertical) : _input.y;
}

float JoystickSystem::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0.0f) return value;
    // With a single axis kept there is no angle to weigh, so the sign alone decides.
    if (_config->axisOptions != AxisOptions::Both) return value > 0.0f ? 1.0f : -1.0f;
    // The angle between the input and straight up, in degrees.
    const glm::vec2 up(0.0f, 1.0f);
    const float lengths = glm::length(_input) * glm::length(up);
    float angle = 0.0f;
    if (lengths >= 1e-15f)
        angle = std::acos(std::clamp(glm::dot(_input, up) / lengths, -1.0f, 1.0f)) * 57.29578f;
    if (snapAxis == AxisOptions::Horizontal) {
        // An input within 22.5 degrees of straight up or down has no horizontal part. For example,
        // (0.3, 0.9) lies about 18.4 degrees from up, so x snaps to 0 while y snaps to 1.
        if (angle < 22.5f || angle > 157.5f) return 0.0f;
    } else if (snapAxis == AxisOptions::Vertical) {
        if (angle > 67.5f && angle < 112.5f) return 0.0f;
    } else {
        return value;
    }
    return value > 0.0f ? 1.0f : -1.0f;
}

} // namespace Modules::Joystick
