#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {

class Behaviour;

/// Runs every started routine: the frame loop resumes those whose wait is over once a frame, after
/// the Updates. A wait yielded in one frame is never over before the next frame.
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over; called once a frame.
    void ResumeReady();
    size_t RunningCount() const { return running; }

    // Used by the awaiters of the running routine.
    enum class Wait : uint8_t { None, Frame, Scaled, Real, Routine, Async };
    void SetWait(Wait kind, double seconds = 0, RoutineHandle target = {}, const AsyncOperation* op = nullptr);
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

    std::vector<Slot> slots;
    int32_t freeHead = -1;
    int32_t current = -1;
    size_t running = 0;
};

}  // namespace eng
