#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {

class Behaviour;
class FrameClock;

/// Runs the routines of one world's behaviours: the world's frame loop resumes those whose wait is
/// over once a frame, after the Updates, timed by the world's clock. A wait yielded in one frame is
/// never over before the next frame.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// The current world's scheduler.
    static RoutineScheduler& Instance();
    /// The scheduler whose routine runs at this moment (awaiters suspend into it); null between.
    static RoutineScheduler* Running() { return running; }
    /// The live scheduler that started the handle's routine; null for an empty handle or a world gone.
    static RoutineScheduler* Of(RoutineHandle handle);

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over; called once a frame.
    void ResumeReady();
    size_t RunningCount() const { return runningCount; }
    /// Makes room for count more routines than there are slots now, so that starting them does not
    /// grow the slot list in play.
    void Reserve(size_t count) { slots.reserve(slots.size() + count); }

    // Used by the awaiters of the running routine.
    enum class Wait : uint8_t { None, Frame, Scaled, Real, Routine, Async };
    void SetWait(Wait kind, double seconds = 0, RoutineHandle target = {},
                 const AsyncOperation* op = nullptr);
    RoutineHandle Current() const;
    /// Waits for a routine the running one started by awaiting it; stopping the parent stops it too.
    void SetWaitForChild(RoutineHandle child);

  private:
    struct Slot {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        double resumeAt = 0;
        uint64_t yieldFrame = 0;
        const AsyncOperation* op = nullptr;
        RoutineHandle target;
        uint32_t generation = 1;
        int32_t waiter = -1;
        int32_t prevOwned = -1, nextOwned = -1, nextFree = -1;
        Wait wait = Wait::None;
        bool active = false, inside = false, stopRequested = false, ownsTarget = false;
    };
    void Resume(int32_t slot);
    void Finish(int32_t slot, bool completed);
    bool Ready(const Slot& s) const;

    RoutineHandle HandleOf(int32_t slot) const { return {slot, slots[size_t(slot)].generation, serial}; }

    static RoutineScheduler* running;
    const FrameClock& clock;
    const uint32_t serial;  // never reused, so a handle outliving its world names no live scheduler
    std::vector<Slot> slots;
    int32_t freeHead = -1;
    int32_t current = -1;
    size_t runningCount = 0;
};

}  // namespace eng
