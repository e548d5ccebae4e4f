#pragma once
// Read access to the engine time for scene components and modules: the clock of the running loop.
// Before any loop exists (or after it is gone) these read an idle clock: all zeros, default fixed step.
// Limitations: main thread only; one loop's clock is bound at a time (the one constructed or ticked last).
#include "platform/scene/Clock.h"

namespace Engine::Time {

// Seconds since start (fixed-step time inside a fixed step).
float Time();
// Seconds since start in double precision.
double TimeAsDouble();
// Length of the current frame, or of the fixed step inside a fixed step.
float DeltaTime();
// Length of a fixed step.
float FixedDeltaTime();
// Seconds of fixed steps run so far.
float FixedTime();
// Frames started so far.
int FrameCount();
// True while a fixed step runs.
bool InFixedStep();
// The clock these functions read.
const Clock& CurrentClock();
// Makes `clock` the one read here; nullptr goes back to the idle clock (loops do this themselves).
void Bind(const Clock* clock);

} // namespace Engine::Time
