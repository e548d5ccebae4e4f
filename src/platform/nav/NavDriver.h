#pragma once
// Moves navigation agents along with the engine loop: in the Update phase of every frame (after the
// components' Update) the current navigation backend is advanced by the frame's delta.
// Limitations: one driver per loop; it must be destroyed before its loop.
namespace Engine {

class Loop;

class NavDriver {
public:
    explicit NavDriver(Loop& loop);
    ~NavDriver();
    NavDriver(const NavDriver&) = delete;
    NavDriver& operator=(const NavDriver&) = delete;

private:
    Loop& _loop;
    int _hook = 0;
};

} // namespace Engine
