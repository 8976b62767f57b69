/*
 * Checks in one pass that updates and routines run once a frame, that deactivation halts a
 * routine, and that references follow a clone and empty on destruction.
 */
#include <gtest/gtest.h>

#include "engine/Reflection.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {
struct Counter : Behaviour {
    DALGONA_COMPONENT(Counter, Behaviour)
public:
    int updates = 0;
    int value = 3;
    Ref<GameObject> other;
    static void Describe(Fields<Counter>& f) { f.Field("value", &Counter::value).Field("other", &Counter::other); }
    void Update() override { ++updates; }
    Routine Tick(int* n) {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    }
};
DALGONA_DEFINE_COMPONENT(Counter)
}  // namespace

TEST(CoreSmoke, UpdateRoutineAndClone) {
    testsupport::WorldFixture w;
    TypeRegistry::Add<Counter>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    auto* c = a->AddComponent<Counter>();
    c->other = b;
    int n = 0;
    c->StartRoutine(c->Tick(&n));
    // StartRoutine runs the body up to its first co_await, so n is 1 before a frame; three frames
    // make it 4.
    EXPECT_EQ(n, 1);
    w.Frames(3);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(c->updates, 3);
    GameObject* clone = Instantiate(a);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "A(Clone)");
    auto* cc = clone->GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    // The clone's reference leads to its own child, not to B under the original.
    EXPECT_EQ(cc->other.Get(), clone->transform()->GetChild(0)->gameObject());
    a->SetActive(false);
    w.Frames(2);
    EXPECT_EQ(n, 4);
    Destroy(b);
    EXPECT_FALSE(c->other);
}
