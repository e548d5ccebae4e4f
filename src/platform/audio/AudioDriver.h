#pragma once
// Moves the sound output along with the engine loop: at the start of every frame (the Input phase,
// right after the clock advanced) the current audio backend is advanced by the frame's delta, so a
// clip started at time t stops being played at t + length / pitch, as the game's time sees it.
// Limitations: one driver per loop; it must be destroyed before its loop.
namespace Engine {

class Loop;

class AudioDriver {
public:
    explicit AudioDriver(Loop& loop);
    ~AudioDriver();
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    Loop& _loop;
    int _hook = 0;
};

} // namespace Engine
