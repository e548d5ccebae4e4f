#pragma once
// The one time record shared by every system; written by the time systems at the start of each run.
namespace Modules::Utils {

class TimeService {
public:
    float Time = 0.0f;           // seconds since the game started
    float DeltaTime = 0.0f;      // duration of the previous frame
    float FixedDeltaTime = 0.0f; // length of one fixed physics step
};

} // namespace Modules::Utils
