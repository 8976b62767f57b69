#pragma once
#include <cstddef>

namespace eng {

/// The heap of the physics library. Blocks come in power-of-two size classes, and a freed block goes
/// on its class's free list to be handed out again: the contacts, collision shapes and bodies made
/// round after round (a burst's fragments meeting the table and each other) take the blocks the first
/// rounds made instead of going to the system heap every time. Blocks are never given back; the
/// memory held is the most the physics ever used at once, per class. Installed for the whole process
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
    /// Blocks taken from the system heap so far.
    static std::size_t BlocksMade();
    /// Routes the physics library's allocations here. Done before main by this heap's own static
    /// initialiser; the physics world calls it too (then it does nothing), so that every binary
    /// with a physics world links the heap.
    static void Install();
};

}  // namespace eng
