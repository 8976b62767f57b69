#pragma once
#include <cstddef>

namespace bench {
/// Heap allocations since the process started: calls of the global operator new and of the C
/// allocation functions (malloc, calloc, realloc and the aligned ones) made outside operator new,
/// so that libraries allocating in C (the physics, SDL) are counted too. Frees are not counted.
std::size_t Allocations();
/// The same count for the calling thread alone.
std::size_t ThreadAllocations();

/// While one lives, and DALGONA_ALLOC_TRACE is set in the environment, every counted allocation
/// writes its size and call stack to standard error (at most the number of stacks the variable
/// gives, 20 when it is not a number). Put one around a measured loop to see where its allocations
/// come from; without the variable it costs one flag test per allocation.
/// Names show for functions the binary exports (the benchmark links with -rdynamic); the rest print
/// as binary(+offset) for addr2line.
class AllocationTrace {
  public:
    explicit AllocationTrace(const char* label);
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
    /// Allocations this trace has seen so far, those past the stack limit included.
    std::size_t Seen() const;

  private:
    const char* label;
    std::size_t seenBefore;
};
}  // namespace bench
