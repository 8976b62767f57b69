/*
 * Exercises an object pool reached through static calls that act on the one live ObjectManager.
 * Pull hands out an inactive copy of a template, and Push or ReservePush parks it again under a
 * holder, a child of the pool object that carries the template's name. The tests cover reuse
 * order, objects made on demand, double pushes, destroyed objects and a second manager. They also
 * check that returning objects grows no child list, allocates no routine frames and honours the
 * chosen time base.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "framework/scene/ObjectManager.h"
#include "support/TestSupport.h"

using fw::ObjectManager;

namespace {

class ObjectManagerTest : public ::testing::Test {
  protected:
    testsupport::WorldFixture w;
    eng::GameObject* poolObject = eng::GameObject::Create("Pool");
    // Needs the world and poolObject above it, so the declaration order matters. Adding the
    // component is enough for the static calls to find this pool.
    ObjectManager* pool = poolObject->AddComponent<ObjectManager>();
    // The name is the key of the pool, and the scale of 2 lets a test see that copies take over
    // the template's transform.
    std::shared_ptr<eng::TemplateAsset> fx =
        eng::TemplateAsset::FromData({{"name", "Fx"}, {"transform", {{"scale", {2, 2, 2}}}}});

    // Returns null as long as no pool of that name exists.
    eng::Transform* Holder(const std::string& name) const { return poolObject->transform()->Find(name); }
};

TEST_F(ObjectManagerTest, FirstPullReservesTwoThenInstantiatesMore) {
    eng::GameObject* a = ObjectManager::Pull(*fx);
    ASSERT_NE(a, nullptr);
    eng::Transform* holder = Holder("Fx");
    ASSERT_NE(holder, nullptr);
    // The pulled object still counts as a child: Pull leaves a reserved object under the holder,
    // so childCount is 2 while ParkedCount is 1.
    EXPECT_EQ(holder->childCount(), 2);
    EXPECT_EQ(a->transform()->parent(), holder);
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), 1);

    eng::GameObject* b = ObjectManager::Pull(*fx);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), 0);

    eng::GameObject* c = ObjectManager::Pull(*fx);
    ASSERT_NE(c, nullptr);
    // With the reserve of two used up, the third is a fresh copy without a parent, and the
    // holder's count stays at 2.
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_EQ(holder->childCount(), 2);
    for (eng::GameObject* o : {a, b, c}) {
        EXPECT_EQ(o->name, "Fx");
        // Pull returns objects switched off; the caller places them first and then activates them.
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform()->localScale(), eng::Vec3(2.0f));
    }
}

TEST_F(ObjectManagerTest, ParkedObjectsAreReusedOldestFirst) {
    eng::GameObject* a = ObjectManager::Pull(*fx);
    eng::GameObject* b = ObjectManager::Pull(*fx);
    a->SetActive(true);
    b->SetActive(true);
    // Pushed in the reverse of the pull order, so the pulls below can tell first in, first out
    // from a stack.
    ObjectManager::Push(b);
    ObjectManager::Push(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), Holder("Fx"));
    EXPECT_EQ(ObjectManager::Pull(*fx), b);
    EXPECT_EQ(ObjectManager::Pull(*fx), a);
}

TEST_F(ObjectManagerTest, PushKeepsTheWorldPose) {
    eng::GameObject* a = ObjectManager::Pull(*fx);
    eng::GameObject* effects = eng::GameObject::Create("Effects");
    // The object ends up at (10, 0, 0) + (1, 2, 3) = (11, 2, 3) in the world. The pool's own shift
    // of 5 in y must not show after the push, so its local position has to be recomputed under the
    // holder.
    effects->transform()->SetLocalPosition({10, 0, 0});
    poolObject->transform()->SetLocalPosition({0, 5, 0});
    a->transform()->SetParent(effects->transform(), false);
    a->transform()->SetLocalPosition({1, 2, 3});
    ObjectManager::Push(a);
    const eng::Vec3 p = a->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
}

TEST_F(ObjectManagerTest, NewTemplateLeavesAnExistingPoolAlone) {
    ObjectManager::NewTemplate(*fx, 1);
    // A count for a name that already has a pool is ignored: one object stays parked, not five or
    // six.
    ObjectManager::NewTemplate(*fx, 5);
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), 1);
    EXPECT_EQ(Holder("Fx")->childCount(), 1);
}

TEST_F(ObjectManagerTest, PushOfAnUnknownNameMakesAnEmptyPoolForIt) {
    eng::GameObject* loose = eng::GameObject::Create("Spark");
    ObjectManager::Push(loose);
    ASSERT_TRUE(ObjectManager::HasPool("Spark"));
    EXPECT_EQ(ObjectManager::ParkedCount("Spark"), 1);
    eng::Transform* holder = Holder("Spark");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->childCount(), 1);
    EXPECT_EQ(loose->transform()->parent(), holder);
    EXPECT_FALSE(loose->activeSelf());
}

TEST_F(ObjectManagerTest, LiveOriginalCopiesCarryItsExactName) {
    eng::GameObject* original = eng::GameObject::Create("Blood");
    ObjectManager::NewTemplate(original, 3);
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 3);
    eng::GameObject* a = ObjectManager::Pull(original);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, original);
    EXPECT_EQ(a->name, "Blood");
    // The original serves as a pattern and is neither parked nor switched off.
    EXPECT_TRUE(original->activeSelf());
}

TEST_F(ObjectManagerTest, PushListParksAllAndEmptiesTheList) {
    std::vector<eng::GameObject*> list{ObjectManager::Pull(*fx), ObjectManager::Pull(*fx),
                                       ObjectManager::Pull(*fx)};
    ObjectManager::PushList(list);
    EXPECT_TRUE(list.empty());
    // Two came from the reserve and the third was made on demand; once pushed, it belongs to the
    // pool like the others.
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), 3);
}

TEST_F(ObjectManagerTest, PushingAParkedObjectAgainIsRefused) {
    eng::LogCapture log;
    eng::GameObject* a = ObjectManager::Pull(*fx);
    ObjectManager::Push(a);
    ObjectManager::Push(a);
    // The first pull leaves one parked and the first push makes it two. A second entry for the
    // same object would later hand it to two callers.
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "already parked"));
}

TEST_F(ObjectManagerTest, ParkedObjectDestroyedElsewhereIsSkippedByPull) {
    ObjectManager::NewTemplate(*fx, 2);
    eng::GameObject* first = Holder("Fx")->GetChild(0)->gameObject();
    eng::GameObject* second = Holder("Fx")->GetChild(1)->gameObject();
    // No frame runs between Destroy and Pull, so Pull must itself recognise a destroyed entry at
    // the front and move on.
    eng::Destroy(first);
    EXPECT_EQ(ObjectManager::Pull(*fx), second);
}

TEST_F(ObjectManagerTest, SecondPoolDeactivatesItselfAndFirstKeepsServing) {
    eng::GameObject* other = eng::GameObject::Create("Pool2");
    ObjectManager* second = other->AddComponent<ObjectManager>();
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(ObjectManager::Instance(), pool);
    EXPECT_NE(ObjectManager::Instance(), second);
    ObjectManager::Pull(*fx);
    EXPECT_NE(Holder("Fx"), nullptr);
}

TEST_F(ObjectManagerTest, ReservedPushIsDroppedWhenTheObjectWasDestroyed) {
    eng::LogCapture log;
    eng::GameObject* a = ObjectManager::Pull(*fx);
    ObjectManager::ReservePush(a, 0.1f, false);
    eng::Destroy(a);
    // Runs well past the delay of 0.1 s, so the push comes due on an object that is gone. It must
    // log and leave the count at the one object still in reserve.
    w.Seconds(0.5);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "destroyed first"));
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), 1);
}

// Effects come back to the pool while play goes on; the holder must not have to grow then.
TEST_F(ObjectManagerTest, CopiesMadeOnDemandFindRoomInTheHolderWhenParked) {
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 7; ++i) out.push_back(ObjectManager::Pull(*fx));  // 2 parked, then 5 copies
    eng::GameObject* holder = Holder("Fx")->gameObject();
    // Taken after the pulls and before the pushes: an unchanged address at the end proves that the
    // list did not move while the five copies joined it.
    const auto* room = holder->Children().data();
    EXPECT_GE(holder->Children().capacity(), 7u);
    ObjectManager::PushList(out);
    EXPECT_EQ(holder->transform()->childCount(), 7);
    EXPECT_EQ(holder->Children().data(), room) << "the holder's child list was reallocated";
}

// A reserved pool's copies all out at once, each on its way back: their push routines must find frames
// made when the pool was, not reach the allocator in play.
TEST_F(ObjectManagerTest, ReservedCopiesGoBackWithoutNewRoutineFrames) {
    constexpr int kCopies = 300;  // more than any other test leaves in the frame pool
    ObjectManager::NewTemplate(*fx, kCopies);
    // Read after NewTemplate, so the frames reserved there are not counted; from here on the
    // number must stand still.
    const size_t before = eng::RoutineFramePool::SystemAllocations();
    for (int i = 0; i < kCopies; ++i) ObjectManager::ReservePush(ObjectManager::Pull(*fx), 0.5f, false);
    EXPECT_EQ(eng::RoutineFramePool::SystemAllocations(), before);
    w.Seconds(1);
    EXPECT_EQ(ObjectManager::ParkedCount("Fx"), kCopies);
}

// Uses no ObjectManagerTest fixture, because that one creates a pool. A caller must be ready for
// null.
TEST(ObjectManagerWithoutPool, ReportsAndReturnsNothing) {
    testsupport::WorldFixture w;
    eng::LogCapture log;
    auto fx = eng::TemplateAsset::FromData({{"name", "Fx"}});
    EXPECT_EQ(ObjectManager::Pull(*fx), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ObjectManager.Pull: no live ObjectManager"));
}

struct ReserveCase {
    bool useRealTime;
    float timeScale;
    bool parkedAfterDelay;
};

class ReservePushTiming : public ObjectManagerTest, public ::testing::WithParamInterface<ReserveCase> {};

// The delayed return belongs to the pool, so it comes due even though nobody else keeps a routine.
TEST_P(ReservePushTiming, ParksAfterTheDelayInItsTimeBase) {
    eng::GameObject* a = ObjectManager::Pull(*fx);
    // Pull leaves the object under the holder, so it is detached here; otherwise the parent check
    // below would be true before any return.
    a->transform()->SetParent(nullptr);
    a->SetActive(true);
    eng::Time::SetTimeScale(GetParam().timeScale);
    ObjectManager::ReservePush(a, 2.0f, GetParam().useRealTime);
    // The 2 s delay spans 120 frames of 1/60 s: after 119 the object must still be out, and the
    // next frame parks it.
    w.Frames(119);
    EXPECT_TRUE(a->activeSelf());
    w.Frames(1);
    EXPECT_EQ(!a->activeSelf(), GetParam().parkedAfterDelay);
    EXPECT_EQ(a->transform()->parent() == Holder("Fx"), GetParam().parkedAfterDelay);
    // Time scale is set through a static call and not on the fixture, so it is put back for the
    // tests that follow.
    eng::Time::SetTimeScale(1);
}

// At time scale 0 a delay in game time does not run out, while one in real time still does.
INSTANTIATE_TEST_SUITE_P(Pool, ReservePushTiming,
                         ::testing::Values(ReserveCase{false, 1, true}, ReserveCase{false, 0, false},
                                           ReserveCase{true, 0, true}));

}  // namespace
