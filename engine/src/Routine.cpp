#include "engine/Routine.h"

#include <array>
#include <exception>
#include <new>

#include "engine/Behaviour.h"
#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/World.h"

namespace eng {

// ---- frame pool ---------------------------------------------------------------------------

namespace {
constexpr std::size_t kMinClass = 64;
constexpr int kClasses = 8;  // 64 .. 8192 bytes
struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses> freeLists{};
std::size_t systemAllocations = 0;

int ClassOf(std::size_t size) {
    std::size_t c = kMinClass;
    for (int i = 0; i < kClasses; ++i, c <<= 1)
        if (size <= c) return i;
    return -1;
}
}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c < 0) {
        ++systemAllocations;
        return ::operator new(size);
    }
    if (FreeNode* n = freeLists[size_t(c)]) {
        freeLists[size_t(c)] = n->next;
        return n;
    }
    ++systemAllocations;
    return ::operator new(kMinClass << c);
}

void RoutineFramePool::Free(void* p, std::size_t size) {
    const int c = ClassOf(size);
    if (c < 0) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = freeLists[size_t(c)];
    freeLists[size_t(c)] = n;
}

std::size_t RoutineFramePool::SystemAllocations() {
    return systemAllocations;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine: stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine: stopped by an unknown exception");
    }
}

// ---- awaiters -----------------------------------------------------------------------------

// Awaiters run inside a routine's step: they suspend into the scheduler running it, whichever world
// is current.
void NextFrame::await_suspend(std::coroutine_handle<>) const {
    if (RoutineScheduler* s = RoutineScheduler::Running()) s->SetWait(RoutineScheduler::Wait::Frame);
}

void WaitForSeconds::Awaiter::await_suspend(std::coroutine_handle<>) const {
    if (RoutineScheduler* s = RoutineScheduler::Running())
        s->SetWait(realTime ? RoutineScheduler::Wait::Real : RoutineScheduler::Wait::Scaled, seconds);
}

void AsyncOperation::Awaiter::await_suspend(std::coroutine_handle<>) const {
    if (RoutineScheduler* s = RoutineScheduler::Running())
        s->SetWait(RoutineScheduler::Wait::Async, 0, {}, op);
}

void RoutineHandle::Awaiter::await_suspend(std::coroutine_handle<>) const {
    if (RoutineScheduler* s = RoutineScheduler::Running())
        s->SetWait(RoutineScheduler::Wait::Routine, 0, target);
}

bool RoutineHandle::IsRunning() const {
    const RoutineScheduler* s = RoutineScheduler::Of(*this);
    return s && s->IsRunning(*this);
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<>) {
    if (!RoutineScheduler::Running()) return false;
    RoutineScheduler& s = *RoutineScheduler::Running();
    const RoutineHandle self = s.Current();
    if (self.Empty()) return false;
    // The child runs on the same owner as the awaiting routine.
    started = s.Start(nullptr, std::move(child));
    // The child's first step may have stopped this routine (deactivating the object, say): suspend
    // so that the scheduler ends it instead of letting it run on.
    if (!s.IsRunning(self)) return true;
    if (!started.IsRunning()) return false;  // finished in its first step: carry on at once
    s.SetWaitForChild(started);
    return true;
}

// ---- scheduler ----------------------------------------------------------------------------

namespace {
uint32_t nextSerial = 1;
// The live schedulers, one a world: a handful at most.
std::vector<RoutineScheduler*> liveSchedulers;
}  // namespace

RoutineScheduler* RoutineScheduler::running = nullptr;

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : clock(clock), serial(nextSerial++) {
    liveSchedulers.push_back(this);
}

RoutineScheduler::~RoutineScheduler() {
    // The world stopped its behaviours' routines when it tore them down; frames left over (none,
    // normally) are freed without running.
    for (Slot& s : slots)
        if (s.active && s.handle) s.handle.destroy();
    std::erase(liveSchedulers, this);
}

RoutineScheduler& RoutineScheduler::Instance() {
    return World::Current().Routines();
}

RoutineScheduler* RoutineScheduler::Of(RoutineHandle handle) {
    if (handle.scheduler == 0) return nullptr;
    for (RoutineScheduler* s : liveSchedulers)
        if (s->serial == handle.scheduler) return s;
    return nullptr;
}

RoutineHandle RoutineScheduler::Current() const {
    if (current < 0) return {};
    return HandleOf(current);
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!owner) {
        // A nested routine belongs to its parent's owner; a parent that is being stopped starts none.
        if (current < 0 || slots[size_t(current)].stopRequested) return {};
        owner = slots[size_t(current)].owner;
    }
    int32_t index;
    if (freeHead >= 0) {
        index = freeHead;
        freeHead = slots[size_t(index)].nextFree;
    } else {
        index = int32_t(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[size_t(index)];
    s.handle = routine.Release();
    s.handle.promise().slot = index;
    s.owner = owner;
    s.active = true;
    s.inside = false;
    s.stopRequested = false;
    s.wait = Wait::None;
    s.waiter = -1;
    s.op = nullptr;
    s.target = {};
    s.ownsTarget = false;
    // Link into the owner's list before the first step, so the routine may stop itself safely.
    s.prevOwned = -1;
    s.nextOwned = owner->routineHead;
    if (owner->routineHead >= 0) slots[size_t(owner->routineHead)].prevOwned = index;
    owner->routineHead = index;
    ++runningCount;
    const RoutineHandle handle = HandleOf(index);
    Resume(index);
    return handle;
}

void RoutineScheduler::SetWait(Wait kind, double seconds, RoutineHandle target, const AsyncOperation* op) {
    if (current < 0) return;
    Slot& s = slots[size_t(current)];
    s.wait = kind;
    s.yieldFrame = clock.frameCount;
    s.target = target;
    s.ownsTarget = false;
    s.op = op;
    if (kind == Wait::Scaled) s.resumeAt = clock.time + seconds;
    if (kind == Wait::Real) s.resumeAt = clock.unscaledTime + seconds;
    // A routine of another world is only polled: its end cannot resume this one from there.
    if (kind == Wait::Routine && IsRunning(target)) slots[size_t(target.slot)].waiter = current;
}

void RoutineScheduler::SetWaitForChild(RoutineHandle child) {
    SetWait(Wait::Routine, 0, child);
    if (current >= 0) slots[size_t(current)].ownsTarget = true;
}

void RoutineScheduler::Resume(int32_t index) {
    const int32_t previous = current;
    RoutineScheduler* const previousScheduler = running;
    current = index;
    running = this;
    slots[size_t(index)].inside = true;
    slots[size_t(index)].wait = Wait::None;
    Routine::Handle h = slots[size_t(index)].handle;
    h.resume();
    current = previous;
    running = previousScheduler;
    Slot& s = slots[size_t(index)];  // the vector may have grown while the routine ran
    s.inside = false;
    if (h.done())
        Finish(index, true);
    else if (s.stopRequested)
        Finish(index, false);
}

void RoutineScheduler::Finish(int32_t index, bool completed) {
    Slot& s = slots[size_t(index)];
    if (!s.active) return;
    const int32_t waiter = s.waiter;
    const RoutineHandle self = HandleOf(index);
    const RoutineHandle child = s.wait == Wait::Routine && s.ownsTarget ? s.target : RoutineHandle{};
    s.active = false;
    Routine::Handle h = s.handle;
    s.handle = {};
    // Unlink from the owner's list.
    if (s.prevOwned >= 0)
        slots[size_t(s.prevOwned)].nextOwned = s.nextOwned;
    else if (s.owner)
        s.owner->routineHead = s.nextOwned;
    if (s.nextOwned >= 0) slots[size_t(s.nextOwned)].prevOwned = s.prevOwned;
    s.owner = nullptr;
    ++s.generation;
    s.nextFree = freeHead;
    freeHead = index;
    --runningCount;
    h.destroy();
    // A routine awaited through `co_await SomeRoutine()` is part of the one that started it.
    if (!completed && !child.Empty()) Stop(child);
    // A routine awaiting this one carries on in the same frame when it completed normally; after a
    // stop the awaiting routine sees the end on its next resume check.
    if (completed && waiter >= 0) {
        Slot& w = slots[size_t(waiter)];
        if (w.active && !w.inside && w.wait == Wait::Routine && w.target == self) Resume(waiter);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots[size_t(handle.slot)];
    if (s.inside)
        s.stopRequested = true;  // ends when it next suspends
    else
        Finish(handle.slot, false);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    int32_t i = owner->routineHead;
    while (i >= 0) {
        const int32_t next = slots[size_t(i)].nextOwned;
        if (slots[size_t(i)].inside)
            slots[size_t(i)].stopRequested = true;
        else
            Finish(i, false);
        i = next;
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (h.scheduler != serial || h.slot < 0 || size_t(h.slot) >= slots.size()) return false;
    const Slot& s = slots[size_t(h.slot)];
    return s.active && s.generation == h.generation && !s.stopRequested;
}

bool RoutineScheduler::Ready(const Slot& s) const {
    if (!s.active || s.inside || s.stopRequested) return false;
    if (s.yieldFrame >= clock.frameCount) return false;
    // A small tolerance keeps fixed steps that sum to the duration from missing it by rounding.
    constexpr double eps = 1e-6;
    switch (s.wait) {
        case Wait::Frame:
            return true;
        case Wait::Scaled:
            return clock.time + eps >= s.resumeAt;
        case Wait::Real:
            return clock.unscaledTime + eps >= s.resumeAt;
        case Wait::Routine:
            return s.target.scheduler == serial ? !IsRunning(s.target) : !s.target.IsRunning();
        case Wait::Async:
            return !s.op || s.op->IsDone();
        case Wait::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeReady() {
    const size_t n = slots.size();
    for (size_t i = 0; i < n; ++i)
        if (Ready(slots[i])) Resume(int32_t(i));
}

}  // namespace eng
