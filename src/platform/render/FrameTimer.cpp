/*
 * Keeps recent frame times in a ring that Record overwrites oldest first and the statistics rescan
 * per call.
 */
#include "platform/render/FrameTimer.h"

#include <algorithm>

namespace Engine {

void FrameTimer::Record(double milliseconds) {
    // With kWindow 120, frame index 120 wraps to slot 0.
    _samples[static_cast<std::size_t>(_frames % kWindow)] = milliseconds;
    _last = milliseconds;
    ++_frames;
}

double FrameTimer::GetAverageMs() const {
    // Until the ring fills, unwritten zero slots must not dilute the mean.
    const int count = std::min(_frames, kWindow);
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += _samples[static_cast<std::size_t>(i)];
    return sum / count;
}

double FrameTimer::GetMaxMs() const {
    const int count = std::min(_frames, kWindow);
    // With no frames the loop is skipped, returning 0.
    double worst = 0.0;
    for (int i = 0; i < count; ++i) worst = std::max(worst, _samples[static_cast<std::size_t>(i)]);
    return worst;
}

} // namespace Engine
