#include "platform/scene/Clock.h"

#include <cmath>

#include "platform/services/Assert.h"

namespace Engine {
namespace {
// Sums of frame deltas carry rounding error; a step that is due up to this much early still runs,
// so six frames of 1/60 s run exactly five steps of 0.02 s.
constexpr double kStepEpsilon = 1e-7;
} // namespace

Clock::Clock(const ClockConfig& config) : _config(config) {
    RAMPART_ASSERT(config.FixedDeltaTime > 0.0, "Clock: FixedDeltaTime must be positive");
    RAMPART_ASSERT(config.FrameTime > 0.0, "Clock: FrameTime must be positive");
    RAMPART_ASSERT(config.MaxFixedStepsPerFrame >= 1, "Clock: MaxFixedStepsPerFrame must be at least 1");
}

int Clock::BeginFrame(double delta) {
    RAMPART_ASSERT(!_inFixedStep, "Clock::BeginFrame inside a fixed step");
    if (!(delta > 0.0)) delta = 0.0; // also catches NaN
    if (delta > _config.MaxFrameDelta) delta = _config.MaxFrameDelta;
    ++_frames;
    _delta = delta;
    _frameTime += delta;
    _accumulator += delta;

    int steps = 0;
    while (_accumulator + kStepEpsilon >= _config.FixedDeltaTime && steps < _config.MaxFixedStepsPerFrame) {
        _accumulator -= _config.FixedDeltaTime;
        ++steps;
    }
    if (_accumulator + kStepEpsilon >= _config.FixedDeltaTime) {
        // Over the cap: drop the whole steps left, keep the fraction.
        _accumulator -=
            std::floor((_accumulator + kStepEpsilon) / _config.FixedDeltaTime) * _config.FixedDeltaTime;
        if (_accumulator < 0.0) _accumulator = 0.0;
    }
    return steps;
}

void Clock::BeginFixedStep() {
    RAMPART_ASSERT(!_inFixedStep, "Clock::BeginFixedStep: a fixed step is already running");
    ++_fixedSteps;
    _inFixedStep = true;
}

void Clock::EndFixedStep() {
    RAMPART_ASSERT(_inFixedStep, "Clock::EndFixedStep without BeginFixedStep");
    _inFixedStep = false;
}

} // namespace Engine
