#include "engine/physics/PhysicsMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace eng {

namespace {
constexpr std::size_t kSmallest = 16;
constexpr int kClasses = std::countr_zero(PhysicsMemory::kLargestPooled / kSmallest) + 1;
constexpr int kLarge = kClasses;  // the class of a block from the system heap

// In front of every block, 16 bytes so that the block keeps malloc's alignment.
struct alignas(16) Header {
    int sizeClass;
};
// A free block's first bytes link it to the next free block of its class.
struct FreeBlock {
    FreeBlock* next;
};

// Never destroyed: blocks are freed into it while statics (a physics world kept by a test, the
// library's own) go away at exit.
struct Pools {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    std::size_t made = 0;
};
alignas(Pools) unsigned char poolsStorage[sizeof(Pools)];
Pools* pools = nullptr;

int ClassOf(std::size_t size) {
    if (size > PhysicsMemory::kLargestPooled) return kLarge;
    const std::size_t rounded = std::bit_ceil(size < kSmallest ? kSmallest : size);
    return std::countr_zero(rounded / kSmallest);
}

void* AllocateForBullet(std::size_t size) {
    return PhysicsMemory::Allocate(size);
}
void FreeForBullet(void* block) {
    PhysicsMemory::Free(block);
}

// Before main: the first physics allocation already comes from the pools.
struct Installer {
    Installer() { PhysicsMemory::Install(); }
} installer;
}  // namespace

void* PhysicsMemory::Allocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c != kLarge) {
        std::lock_guard<std::mutex> hold(pools->lock);
        if (FreeBlock* b = pools->free[c]) {
            pools->free[c] = b->next;
            return b;
        }
        ++pools->made;
    } else {
        std::lock_guard<std::mutex> hold(pools->lock);
        ++pools->made;
    }
    const std::size_t bytes = c == kLarge ? size : kSmallest << c;
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!h) return nullptr;
    h->sizeClass = c;
    return h + 1;
}

void PhysicsMemory::Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    std::lock_guard<std::mutex> hold(pools->lock);
    b->next = pools->free[h->sizeClass];
    pools->free[h->sizeClass] = b;
}

std::size_t PhysicsMemory::BlocksMade() {
    std::lock_guard<std::mutex> hold(pools->lock);
    return pools->made;
}

void PhysicsMemory::Install() {
    if (pools) return;
    pools = new (poolsStorage) Pools();
    btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet);
}

}  // namespace eng
