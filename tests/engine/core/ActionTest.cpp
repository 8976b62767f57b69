/*
 * Pins down how Action treats its list of subscribers when they are added, removed or destroyed,
 * including while an invocation is running.
 */
#include "engine/Action.h"
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

using ActionTest = CoreTest;

TEST_F(ActionTest, RunsSubscribersInOrderAndNothingWhenEmpty) {
    Action<int> action;
    action.Invoke(1);
    EXPECT_TRUE(action.Empty());
    std::vector<std::string> calls;
    action += [&](int v) { calls.push_back("a" + std::to_string(v)); };
    action += [&](int v) { calls.push_back("b" + std::to_string(v)); };
    action(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
    EXPECT_EQ(action.Count(), 2u);
}

TEST_F(ActionTest, SubscriberBoundToADestroyedComponentIsSkipped) {
    Action<> action;
    GameObject* o = GameObject::Create("O");
    auto* probe = o->AddComponent<Probe>();
    int bound = 0, free = 0;
    action.Add([&] { ++bound; }, probe);
    action += [&] { ++free; };
    action();
    // Destroying the owner silences its subscriber at once, before the memory is freed at the
    // frame's end. The bound one therefore runs once and the free one three times.
    Destroy(probe);
    action();
    w.Frames(1);  // the component's memory is gone now as well
    action();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(free, 3);
}

TEST_F(ActionTest, SubscribingDuringInvocationWaitsForTheNextOne) {
    Action<> action;
    int late = 0, early = 0;
    action += [&] {
        ++early;
        if (early == 1) action += [&] { ++late; };
    };
    action();
    EXPECT_EQ(late, 0);
    action();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);
}

TEST_F(ActionTest, ClearingOrRemovingDuringInvocationStopsTheRest) {
    Action<> action;
    std::vector<int> calls;
    int token = 0;
    // The lambda captures token by reference because its value is only known after the next Add.
    action += [&] {
        calls.push_back(1);
        action.Remove(token);
    };
    token = action.Add([&] { calls.push_back(2); });
    action += [&] {
        calls.push_back(3);
        action.Clear();
        action += [&] { calls.push_back(4); };  // a subscriber made after the clear stays
    };
    action += [&] { calls.push_back(5); };
    action();
    // Subscriber 2 is removed before its turn and 5 is dropped by the clear; 4 waits for the next
    // invocation.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(action.Count(), 1u);
    action();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
}

TEST_F(ActionTest, NestedInvocationRunsEveryoneAgain) {
    Action<> action;
    int outer = 0, inner = 0;
    action += [&] {
        // The guard stops endless recursion: the nested call raises outer to 2 and inner to 1,
        // then the outer call goes on and raises inner to 2.
        if (++outer == 1) action();
    };
    action += [&] { ++inner; };
    action();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 2);
}

}  // namespace
}  // namespace coretest
