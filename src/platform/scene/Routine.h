#pragma once
// Timed routines: C++20 coroutines that a component starts and the loop resumes once per frame in its
// routines phase. Inside a routine: `co_await WaitForSeconds(s)`, `co_await NextFrame()`,
// `co_await WaitUntil(condition)`, or `co_await Other()` to run another routine to its end first.
// Timing rules (RoutineScheduler applies them):
// - Starting runs the body at once, up to its first wait.
// - A routine resumes only in the routines phase, never twice in one phase: `NextFrame` resumes in the
//   next frame's phase; `WaitForSeconds(s)` in the first phase whose frame time is at least the time of
//   the wait plus s (a wait begun in Update can end in the same frame's phase when s <= 0).
// Limitations: a routine's exception stops that routine (logged), it never reaches the loop; awaiting
// any other awaitable type is not supported.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

namespace Detail {
// What a suspended routine waits for; written by the awaitables, read by the scheduler.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, Until };
    Kind WaitKind = Kind::NextFrame;
    double Seconds = 0.0;
    std::function<bool()> Condition;
};
} // namespace Detail

class Routine {
public:
    struct promise_type {
        Detail::RoutineWait Wait;
        std::coroutine_handle<promise_type> Child; // a nested routine to run before this one goes on
        std::exception_ptr Error;

        ~promise_type() {
            if (Child) Child.destroy();
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // True while this object still holds a routine that was not started.
    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it inside the awaiting one, which goes on once it has finished.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle ChildHandle;
            bool await_ready() const noexcept { return !ChildHandle; }
            void await_suspend(Handle parent) noexcept { parent.promise().Child = ChildHandle; }
            void await_resume() const noexcept {}
        };
        return Awaiter{Release()};
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Suspends the routine for a number of seconds of frame time.
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().Wait = {Detail::RoutineWait::Kind::Seconds, Seconds, {}};
    }
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame's routines phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().Wait = {Detail::RoutineWait::Kind::NextFrame, 0.0, {}};
    }
    void await_resume() const noexcept {}
};

// Suspends the routine until `condition` is true; it is checked in each routines phase.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : Condition(std::move(condition)) {}
    std::function<bool()> Condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().Wait = {Detail::RoutineWait::Kind::Until, 0.0, Condition};
    }
    void await_resume() const noexcept {}
};

// Names one started routine; it stays valid (and IsRunning false) after the routine ended.
struct RoutineHandle {
    uint32_t Id = 0;
    uint32_t Gen = 0;
    bool IsNull() const { return Gen == 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

} // namespace Engine
