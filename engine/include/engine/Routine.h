#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

class Behaviour;
class RoutineScheduler;

/// Recycles coroutine frames by size class so that starting routines in steady play does not
/// reach the global allocator.
class RoutineFramePool {
  public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
    /// Frames handed out by the global allocator so far (each size class grows once, then recycles).
    static std::size_t SystemAllocations();
};

/// A routine not yet started (or, after StartRoutine, a spent shell). Move-only.
class Routine {
  public:
    struct promise_type {
        int32_t slot = -1;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { RoutineFramePool::Free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    explicit operator bool() const { return bool(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    /// Awaiting a routine inside another starts it on the same owner and waits for it to end.
    struct Awaiter;
    Awaiter operator co_await() &&;

  private:
    Handle handle;
};

/// Handle of a started routine; a handle to a finished or stopped routine stops nothing. It names
/// the scheduler (the world) that runs the routine, so it never reads another world's routines.
struct RoutineHandle {
    int32_t slot = -1;
    uint32_t generation = 0;
    uint32_t scheduler = 0;
    bool Empty() const { return slot < 0; }
    explicit operator bool() const { return slot >= 0; }
    bool operator==(const RoutineHandle&) const = default;
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;

    /// Waits until the routine it names has ended (at once when it already has).
    struct Awaiter;
    Awaiter operator co_await() const;
};

struct RoutineHandle::Awaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const {
    return Awaiter{*this};
}

struct Routine::Awaiter {
    Routine child;
    RoutineHandle started;
    bool await_ready() noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this), {}};
}

/// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

/// Describes a wait of N seconds of scaled time. Shared freely: the scheduler keeps each waiting
/// routine's resume moment, the object holds only the duration.
class WaitForSeconds {
  public:
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float Seconds() const { return seconds; }
    struct Awaiter {
        float seconds;
        bool realTime;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {seconds, false}; }

  private:
    float seconds;
};

/// Like WaitForSeconds, in unscaled time that runs on while the time scale is 0.
class WaitForSecondsRealtime {
  public:
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    float Seconds() const { return seconds; }
    WaitForSeconds::Awaiter operator co_await() const { return {seconds, true}; }

  private:
    float seconds;
};

/// Something finished in the background (a web request, a video preparation): polled once a frame.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    struct Awaiter {
        const AsyncOperation* op;
        bool await_ready() const noexcept { return op->IsDone(); }
        void await_suspend(std::coroutine_handle<>) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {this}; }
};

}  // namespace eng
