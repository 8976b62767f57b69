#include "engine/FrameProfile.h"

#include <time.h>

namespace eng {
namespace {
thread_local FrameProfile* attached = nullptr;

double Ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
}  // namespace

double FrameRecord::WallMs() const {
    double sum = 0;
    for (double ms : wallMs) sum += ms;
    return sum;
}

double FrameRecord::CpuMs() const {
    double sum = 0;
    for (double ms : cpuMs) sum += ms;
    return sum;
}

FrameProfile::Scope::Scope(FramePhase phase)
    : outer(attached ? attached->Switch(phase) : FramePhase::Other) {}

FrameProfile::Scope::~Scope() {
    if (attached) attached->Switch(outer);
}

FrameProfile::FrameProfile() = default;

FrameProfile::~FrameProfile() {
    Detach();
}

void FrameProfile::Attach() {
    attached = this;
    record = {};
    phase = FramePhase::Other;
    // The process's clock starts first and stops last, so that a frame's process time holds all of
    // the main thread's time in it (the two clocks are read one after the other).
    frameStartProcessMs = ProcessCpuMs();
    last = Now();
}

void FrameProfile::Detach() {
    if (attached == this) attached = nullptr;
}

FrameRecord FrameProfile::EndFrame() {
    Switch(phase);
    const double processMs = ProcessCpuMs();
    record.processCpuMs = processMs - frameStartProcessMs;
    frameStartProcessMs = processMs;
    last = Now();  // the next frame's phases start after its process time does
    FrameRecord done = record;
    record = {};
    return done;
}

void FrameProfile::Count(FrameEvent event, int n) {
    if (attached) attached->record.events[size_t(event)] += n;
}

void FrameProfile::CountUpload(int64_t bytes) {
    if (attached && bytes > 0)
        attached->record.events[size_t(FrameEvent::UploadKb)] += int((bytes + 1023) / 1024);
}

FrameProfile::Stamp FrameProfile::Now() {
    return {Ms(CLOCK_MONOTONIC), Ms(CLOCK_THREAD_CPUTIME_ID)};
}

double FrameProfile::ProcessCpuMs() {
    return Ms(CLOCK_PROCESS_CPUTIME_ID);
}

FramePhase FrameProfile::Switch(FramePhase next) {
    const Stamp now = Now();
    record.wallMs[size_t(phase)] += now.wallMs - last.wallMs;
    record.cpuMs[size_t(phase)] += now.cpuMs - last.cpuMs;
    last = now;
    const FramePhase before = phase;
    phase = next;
    return before;
}

}  // namespace eng
