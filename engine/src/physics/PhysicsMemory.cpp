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
    std::size_t systemCalls = 0;
    std::size_t freeBytes = 0;  // of the blocks on the free lists
    // Reserved room, in the pieces reservations took: a new block is cut from the front of the
    // first piece it fits in.
    struct Piece {
        unsigned char* front = nullptr;
        std::size_t left = 0;
    };
    static constexpr int kPieces = 8;
    Piece room[kPieces];
    std::size_t roomLeft = 0;  // of all pieces

    // A block's header cut from the room, or null when it fits in no piece.
    Header* Cut(std::size_t bytes) {
        for (Piece& p : room)
            if (p.left >= bytes) {
                // Header and class sizes are multiples of 16, so a piece's front stays aligned.
                auto* h = reinterpret_cast<Header*>(p.front);
                p.front += bytes;
                p.left -= bytes;
                roomLeft -= bytes;
                return h;
            }
        return nullptr;
    }
    // A new piece in the slot of the emptiest one (whose rest is given up).
    void AddPiece(unsigned char* front, std::size_t size) {
        Piece* slot = &room[0];
        for (Piece& p : room)
            if (p.left < slot->left) slot = &p;
        roomLeft += size - slot->left;
        *slot = Piece{front, size};
    }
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
    const std::size_t bytes = c == kLarge ? size : kSmallest << c;
    Header* h = nullptr;
    {
        std::lock_guard<std::mutex> hold(pools->lock);
        if (c != kLarge) {
            if (FreeBlock* b = pools->free[c]) {
                pools->free[c] = b->next;
                pools->freeBytes -= bytes;
                return b;
            }
            h = pools->Cut(sizeof(Header) + bytes);
        }
        ++pools->made;
        if (!h) ++pools->systemCalls;
    }
    if (!h) h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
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
    pools->freeBytes += kSmallest << h->sizeClass;
}

std::size_t PhysicsMemory::BlocksMade() {
    std::lock_guard<std::mutex> hold(pools->lock);
    return pools->made;
}

std::size_t PhysicsMemory::SystemAllocations() {
    std::lock_guard<std::mutex> hold(pools->lock);
    return pools->systemCalls;
}

std::size_t PhysicsMemory::Room() {
    std::lock_guard<std::mutex> hold(pools->lock);
    return pools->freeBytes + pools->roomLeft;
}

void PhysicsMemory::Reserve(std::size_t bytes) {
    std::lock_guard<std::mutex> hold(pools->lock);
    const std::size_t room = pools->freeBytes + pools->roomLeft;
    if (room >= bytes) return;
    const std::size_t missing = (bytes - room + 15) & ~std::size_t(15);
    auto* piece = static_cast<unsigned char*>(std::malloc(missing));
    if (!piece) return;
    ++pools->systemCalls;
    pools->AddPiece(piece, missing);
}

void PhysicsMemory::Install() {
    if (pools) return;
    pools = new (poolsStorage) Pools();
    btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet);
}

}  // namespace eng
