#pragma once
// The engine's clock: frame time, frame delta, fixed-step time and the fixed-step accumulator.
// Headless runs feed it the configured frame time every frame and no wall clock is ever read; window
// runs feed it the delta the app measured. There is no time scale: game time is real frame time.
// Limitations: one clock per loop; deltas are clamped to [0, MaxFrameDelta] so a stall cannot make the
// fixed steps spiral, and a frame never runs more than MaxFixedStepsPerFrame steps (the rest is dropped).
#include <cstdint>

namespace Engine {

struct ClockConfig {
    double FrameTime = 1.0 / 60.0;    // headless frame length, seconds
    double FixedDeltaTime = 0.02;     // fixed step length, seconds
    int MaxFixedStepsPerFrame = 8;    // steps beyond this in one frame are dropped
    double MaxFrameDelta = 1.0 / 3.0; // longer measured frames count as this long
};

class Clock {
public:
    explicit Clock(const ClockConfig& config = {});

    // Starts a frame lasting `delta` seconds; returns how many fixed steps it runs.
    int BeginFrame(double delta);
    // Starts a headless frame (the configured frame time).
    int BeginHeadlessFrame() { return BeginFrame(_config.FrameTime); }
    // Brackets one fixed step; inside, Time and DeltaTime read the fixed-step values.
    void BeginFixedStep();
    void EndFixedStep();

    // Seconds since start: frame time, or fixed time inside a fixed step.
    double GetTime() const { return _inFixedStep ? GetFixedTime() : _frameTime; }
    // Seconds since start at the current frame, even inside a fixed step.
    double GetFrameTime() const { return _frameTime; }
    // Seconds of fixed steps run so far (including the one running).
    double GetFixedTime() const { return static_cast<double>(_fixedSteps) * _config.FixedDeltaTime; }
    // The current frame's length, or the fixed step length inside a fixed step.
    double GetDeltaTime() const { return _inFixedStep ? _config.FixedDeltaTime : _delta; }
    double GetFixedDeltaTime() const { return _config.FixedDeltaTime; }
    // Frames started so far (1 during the first frame).
    int GetFrameCount() const { return _frames; }
    // Fixed steps started so far.
    int64_t GetFixedStepCount() const { return _fixedSteps; }
    bool InFixedStep() const { return _inFixedStep; }
    const ClockConfig& GetConfig() const { return _config; }

private:
    ClockConfig _config;
    double _frameTime = 0.0;
    double _delta = 0.0;
    double _accumulator = 0.0;
    int64_t _fixedSteps = 0;
    int _frames = 0;
    bool _inFixedStep = false;
};

} // namespace Engine
