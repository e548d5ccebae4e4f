#pragma once
// Frame-time statistics of a renderer: the CPU milliseconds each frame took to draw, the last one and
// the mean and worst over the recent frames, for the frame-time log and the benchmark.
// Limitations: a fixed window of recent frames (kWindow); the numbers are whatever the caller measured.
#include <array>

namespace Engine {

class FrameTimer {
public:
    static constexpr int kWindow = 120;

    // Adds one frame's time in milliseconds.
    void Record(double milliseconds);
    // Frames recorded so far.
    int GetFrameCount() const { return _frames; }
    // The last frame's time (0 before the first).
    double GetLastMs() const { return _last; }
    // The mean and the worst of the last kWindow frames (0 before the first).
    double GetAverageMs() const;
    double GetMaxMs() const;

private:
    std::array<double, kWindow> _samples{};
    int _frames = 0;
    double _last = 0.0;
};

} // namespace Engine
