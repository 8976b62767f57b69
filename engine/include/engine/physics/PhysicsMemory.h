#pragma once
#include <cstddef>

namespace eng {

/// The heap of the physics library. Blocks come in power-of-two size classes, and a freed block goes
/// on its class's free list to be handed out again: the contacts, collision shapes and bodies made
/// round after round (a burst's fragments meeting the table and each other) take the blocks the first
/// rounds made instead of going to the system heap every time. Blocks are never given back; the
/// memory held is the most the physics ever used at once, per class. Room reserved ahead (Reserve)
/// serves new blocks without the system heap, so that even a process's first burst of bodies and
/// contacts need not reach it. Installed for the whole process
/// before main (before the physics allocates anything, so no block of another heap ever reaches it);
/// thread-safe.
class PhysicsMemory {
  public:
    /// Largest request served from a size class; larger ones go to the system heap and back.
    static constexpr std::size_t kLargestPooled = std::size_t(1) << 20;

    /// A block of at least size bytes, aligned to 16.
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate (null is ignored).
    static void Free(void* block);
    /// Blocks made so far (from reserved room or the system heap), not counting reuse.
    static std::size_t BlocksMade();
    /// Calls of the system heap so far: blocks that found no reserved room, huge blocks and the room
    /// itself.
    static std::size_t SystemAllocations();
    /// Bytes ready for new pooled blocks without the system heap: the free blocks and the reserved
    /// room not cut into blocks yet.
    static std::size_t Room();
    /// Makes Room at least bytes, taking what is missing from the system heap in one piece that new
    /// blocks are cut from (kept for good, like the blocks). Once the physics holds as much as it
    /// will, the same reservation again takes nothing. Free blocks count whatever their size, so
    /// reserve with a margin.
    static void Reserve(std::size_t bytes);
    /// Routes the physics library's allocations here. Done before main by this heap's own static
    /// initialiser; the physics world calls it too (then it does nothing), so that every binary
    /// with a physics world links the heap.
    static void Install();
};

}  // namespace eng
