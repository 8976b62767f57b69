#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestSupport.h"

namespace {

using eng::PhysicsMemory;

// A freed block comes back for the next request of its size class, whatever the size within it;
// blocks are 16-aligned and usable to their full size.
TEST(PhysicsMemoryTest, AFreedBlockServesTheNextRequestOfItsClass) {
    struct Case {
        std::size_t first, second;
    };
    for (const Case c : {Case{1, 16}, Case{17, 32}, Case{100, 65}, Case{4096, 3000},
                         Case{PhysicsMemory::kLargestPooled, PhysicsMemory::kLargestPooled / 2 + 1}}) {
        void* a = PhysicsMemory::Allocate(c.first);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u) << c.first;
        std::memset(a, 0xab, c.first);
        PhysicsMemory::Free(a);
        const std::size_t made = PhysicsMemory::BlocksMade();
        void* b = PhysicsMemory::Allocate(c.second);
        EXPECT_EQ(b, a) << c.first << " then " << c.second;
        EXPECT_EQ(PhysicsMemory::BlocksMade(), made);
        PhysicsMemory::Free(b);
    }
}

TEST(PhysicsMemoryTest, BlocksOfDifferentClassesAndLiveBlocksAreNeverShared) {
    void* small = PhysicsMemory::Allocate(16);
    PhysicsMemory::Free(small);
    void* bigger = PhysicsMemory::Allocate(17);  // the next class up: not the freed 16-byte block
    EXPECT_NE(bigger, small);
    void* again = PhysicsMemory::Allocate(16);
    void* another = PhysicsMemory::Allocate(16);  // the free list is empty again: a new block
    EXPECT_EQ(again, small);
    EXPECT_NE(another, again);
    for (void* p : {bigger, again, another}) PhysicsMemory::Free(p);
    PhysicsMemory::Free(nullptr);
}

// Past the largest class, blocks go to the system heap and back, and the physics library's own
// allocation calls come here.
TEST(PhysicsMemoryTest, TheLibraryAllocatesHereAndHugeBlocksAreNotKept) {
    for (int i = 0; i < 2; ++i) {
        const std::size_t made = PhysicsMemory::BlocksMade();
        void* p = btAlignedAlloc(int(PhysicsMemory::kLargestPooled + 1), 16);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(PhysicsMemory::BlocksMade(), made + 1);
        btAlignedFree(p);
    }
}

// Reserved room serves new blocks of any class without the system heap until it runs out; freed
// blocks count as room, so the same reservation again takes nothing.
TEST(PhysicsMemoryTest, ReservedRoomServesNewBlocksUntilItRunsOut) {
    constexpr std::size_t kBlock = 40000;          // a 64 KiB class block
    constexpr std::size_t kCut = (64 << 10) + 16;  // with its header
    const std::size_t extra = 4 * kCut + 100;
    PhysicsMemory::Reserve(PhysicsMemory::Room() + extra);
    const std::size_t room = PhysicsMemory::Room();
    EXPECT_GE(room, extra);
    const std::size_t calls = PhysicsMemory::SystemAllocations();
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) blocks.push_back(PhysicsMemory::Allocate(i % 2 ? kBlock : 100));
    for (void* b : blocks) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
    }
    EXPECT_EQ(PhysicsMemory::SystemAllocations(), calls) << "the room served them";
    EXPECT_LT(PhysicsMemory::Room(), room);
    // Reserving what is left takes nothing.
    PhysicsMemory::Reserve(PhysicsMemory::Room());
    EXPECT_EQ(PhysicsMemory::SystemAllocations(), calls);
    for (void* b : blocks) PhysicsMemory::Free(b);
    // Freed blocks are room again (less the headers of those cut from the room).
    EXPECT_GE(PhysicsMemory::Room(), room - 4 * 16);
    PhysicsMemory::Reserve(room - 4 * 16);
    EXPECT_EQ(PhysicsMemory::SystemAllocations(), calls);
    // Past the room, blocks come from the system heap again.
    const std::size_t before = PhysicsMemory::SystemAllocations();
    std::vector<void*> more;
    const std::size_t left = PhysicsMemory::Room();
    for (std::size_t cut = 0; cut <= left + kCut; cut += kCut)
        more.push_back(PhysicsMemory::Allocate(kBlock));
    EXPECT_GT(PhysicsMemory::SystemAllocations(), before);
    for (void* b : more) PhysicsMemory::Free(b);
}

struct PhysicsMemoryWorldTest : testsupport::WorldFixture, ::testing::Test {
    // A heap of balls poured onto the ground, simulated until they pile up, then destroyed.
    void Pour() {
        std::vector<eng::GameObject*> balls;
        for (int i = 0; i < 12; ++i) {
            eng::GameObject* b = eng::GameObject::Create("Ball");
            b->transform()->SetPosition(eng::Vec3(0.1f * float(i % 3), 1.0f + 1.1f * float(i), 0));
            b->AddComponent<eng::SphereCollider>();
            b->AddComponent<eng::Rigidbody>();
            balls.push_back(b);
        }
        Seconds(2);
        for (eng::GameObject* b : balls) eng::Destroy(b);
        Frames(2);
    }
};

// Contacts, shapes and bodies made again in a world that stays (the ground keeps it) reuse the blocks
// of the first time.
TEST_F(PhysicsMemoryWorldTest, ASecondPileTakesNoNewBlocks) {
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform()->SetPosition(eng::Vec3(0, -0.5f, 0));
    ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(4, 1, 4));
    Pour();
    const std::size_t made = PhysicsMemory::BlocksMade();
    Pour();
    EXPECT_EQ(PhysicsMemory::BlocksMade(), made);
}

// With room reserved ahead, even the first pile of a process takes nothing from the system heap:
// bodies, shapes, the broadphase's nodes, pairs and contacts all fit in it.
TEST_F(PhysicsMemoryWorldTest, AFirstPileFitsInReservedRoom) {
    PhysicsMemory::Reserve(256 << 10);
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform()->SetPosition(eng::Vec3(0, -0.5f, 0));
    ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(4, 1, 4));
    const std::size_t calls = PhysicsMemory::SystemAllocations();
    Pour();
    EXPECT_EQ(PhysicsMemory::SystemAllocations(), calls);
}

}  // namespace
