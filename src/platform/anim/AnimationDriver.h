#pragma once
// Moves every animator and particle system of a loop's scenes along with the frame: in the loop's
// Animators phase (after Update) each animator that is on advances by the frame's DeltaTime and sends
// its clip events, then each particle system that is on simulates the same time and reports stops.
// Both go in the order they were switched on, so a run is the same every time.
// Limitations: one driver per loop; it must be destroyed before its loop. Components switched on
// during the phase first move in the next frame.
namespace Engine {

class Loop;

class AnimationDriver {
public:
    explicit AnimationDriver(Loop& loop);
    ~AnimationDriver();
    AnimationDriver(const AnimationDriver&) = delete;
    AnimationDriver& operator=(const AnimationDriver&) = delete;

    // Advances the animators, then the particle systems, of this loop's scenes by `deltaTime` seconds.
    void Advance(float deltaTime);

private:
    Loop& _loop;
    int _hook = 0;
};

} // namespace Engine
