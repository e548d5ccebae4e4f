/*
 * Forwards the time queries to the clock bound last, or to a constant idle clock while none is
 * bound, so callers need no null check. The bound clock is not owned: unbind or replace it before
 * it is destroyed.
 */
#include "platform/scene/Time.h"

namespace Engine::Time {
namespace {

const Clock& IdleClock() {
    static const Clock idle;
    return idle;
}

// Returns the pointer itself by reference, so Bind can assign through it.
const Clock*& Bound() {
    static const Clock* bound = nullptr;
    return bound;
}

} // namespace

const Clock& CurrentClock() {
    return Bound() ? *Bound() : IdleClock();
}
void Bind(const Clock* clock) {
    Bound() = clock;
}

float Time() {
    return static_cast<float>(CurrentClock().GetTime());
}
double TimeAsDouble() {
    return CurrentClock().GetTime();
}
float DeltaTime() {
    return static_cast<float>(CurrentClock().GetDeltaTime());
}
float FixedDeltaTime() {
    return static_cast<float>(CurrentClock().GetFixedDeltaTime());
}
float FixedTime() {
    return static_cast<float>(CurrentClock().GetFixedTime());
}
int FrameCount() {
    return CurrentClock().GetFrameCount();
}
bool InFixedStep() {
    return CurrentClock().InFixedStep();
}

} // namespace Engine::Time
