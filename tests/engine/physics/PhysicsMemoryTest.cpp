#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

}  // namespace
