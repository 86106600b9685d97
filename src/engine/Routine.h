#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

/// Where routines' frames live: blocks kept per size (64-byte steps, up to 1 KiB) and
/// reused, so a routine started each cycle of a level object makes no heap call once
/// the first ones have ended. Larger frames go to the heap. Safe from any thread.
namespace RoutineFrames {
void* Allocate(std::size_t bytes);
void Release(void* frame, std::size_t bytes) noexcept;
/// Blocks kept free for frames of `bytes` (tests).
std::size_t FreeBlocks(std::size_t bytes);
} // namespace RoutineFrames

/// A routine: a coroutine that the scene resumes once per frame after Update.
///
///     Engine::Routine Blink() {
///         for (;;) { Toggle(); co_await Engine::WaitForSeconds{0.4f}; }
///     }
///     StartRoutine(Blink());
///
/// Waits are in scaled seconds unless unscaled is asked for, so pausing (time scale 0)
/// freezes them. A routine may co_await another routine, which then runs to its end first.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        float waitSeconds = 0;       ///< seconds still to wait before the next resume
        bool unscaled = false;       ///< the wait counts unscaled time
        std::function<bool()> until; ///< resume once this holds
        Handle child;                ///< a nested routine that runs first
        std::exception_ptr error;

        // Declared so that the promise is no aggregate: a coroutine's promise is made from
        // its arguments when it can be, and a free routine taking (float, bool) would
        // otherwise start with a wait of its first argument.
        promise_type() noexcept {}

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t bytes) { return RoutineFrames::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            RoutineFrames::Release(frame, bytes);
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }

    /// Advances by one frame of `scaledDt` / `unscaledDt` seconds: resumes the routine
    /// when its wait is over. Returns true while it is still running. An exception thrown
    /// inside the routine is rethrown here (the routine is then done).
    bool Step(float scaledDt, float unscaledDt) {
        return _handle && StepHandle(_handle, scaledDt, unscaledDt);
    }

    /// Awaiting a routine runs it to its end before the awaiting one goes on.
    bool await_ready() const noexcept { return Done(); }
    template <class P> void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        awaiting.promise().child = std::exchange(_handle, {});
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) {
            DestroyTree(_handle);
            _handle = {};
        }
    }
    static void DestroyTree(Handle h) {
        if (h.promise().child)
            DestroyTree(h.promise().child);
        h.destroy();
    }
    static bool StepHandle(Handle h, float scaledDt, float unscaledDt);

    Handle _handle;
};

/// co_await WaitForSeconds{s}: resume after s seconds of scaled (or unscaled) time.
struct WaitForSeconds {
    float seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().unscaled = unscaled;
    }
    void await_resume() const noexcept {}
};

/// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitSeconds = 0;
    }
    void await_resume() const noexcept {}
};

/// co_await WaitUntil{pred}: resume in the first frame in which pred() holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

} // namespace Engine
