#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator under its internal names: the C functions below replace malloc and friends
// for the whole process (glibc allows that) and forward to these.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<std::size_t> allocations{0};

// Tracing state. The hooks may run on any thread; only the thread that is writing a stack skips
// its own nested allocations.
std::atomic<bool> tracing{false};
std::atomic<std::size_t> allocationsSeen{0};
std::size_t stackLimit = 0;
thread_local bool insideTrace = false;
// The calling thread's own count, so a loop can tell its allocations from its worker threads'.
thread_local std::size_t threadAllocations = 0;

void WriteText(const char* s) {
    ssize_t ignored = ::write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

void Count(const char* how, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (!tracing.load(std::memory_order_relaxed) || insideTrace) return;
    const std::size_t n = allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    if (n >= stackLimit) return;
    insideTrace = true;
    char head[112];
    std::snprintf(head, sizeof head, "--- allocation #%zu, %s of %zu bytes, from:\n", n + 1, how, size);
    WriteText(head);
    void* frames[32];
    const int depth = ::backtrace(frames, 32);
    // Frame 0 is this function, frame 1 the hook that called it.
    if (depth > 2) ::backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);
    insideTrace = false;
}

void* NewAligned(std::size_t size, std::size_t align) {
    Count("operator new", size);
    if (void* p = __libc_memalign(align, size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t bench::Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

std::size_t bench::ThreadAllocations() {
    return threadAllocations;
}

bench::AllocationTrace::AllocationTrace(const char* label)
    : label(label), seenBefore(allocationsSeen.load(std::memory_order_relaxed)) {
    const char* env = std::getenv("DALGONA_ALLOC_TRACE");
    if (!env || !*env) return;
    char* end = nullptr;
    const long limit = std::strtol(env, &end, 10);
    stackLimit = seenBefore + ((end != env && limit > 0) ? std::size_t(limit) : 20);
    // The first backtrace loads the unwinder, which allocates: do it before arming.
    void* frame[2];
    ::backtrace(frame, 2);
    char head[160];
    std::snprintf(head, sizeof head, "=== allocation trace on: %s\n", label);
    WriteText(head);
    tracing.store(true, std::memory_order_relaxed);
}

bench::AllocationTrace::~AllocationTrace() {
    if (!tracing.exchange(false, std::memory_order_relaxed)) return;
    char tail[160];
    std::snprintf(tail, sizeof tail, "=== allocation trace off: %s, %zu allocation(s)\n", label, Seen());
    WriteText(tail);
}

std::size_t bench::AllocationTrace::Seen() const {
    return allocationsSeen.load(std::memory_order_relaxed) - seenBefore;
}

// ---- C allocation functions ----------------------------------------------------------------

extern "C" {
void* malloc(std::size_t size) {
    Count("malloc", size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Count("calloc", n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Count("realloc", size);
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) {
    Count("memalign", size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Count("aligned_alloc", size);
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Count("posix_memalign", size);
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

// ---- operator new and delete: glibc's heap directly, so that one allocation counts once ---------

void* operator new(std::size_t size) {
    Count("operator new", size);
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, std::align_val_t al) {
    return NewAligned(size, std::size_t(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return NewAligned(size, std::size_t(al));
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
