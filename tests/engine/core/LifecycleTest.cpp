/*
 * Pins when lifecycle callbacks run and in which order, by comparing the shared recorder log with
 * an exact list. A test builds objects in code or from scene data, calls Take to drop the steps of
 * the setup, then changes state or runs frames and takes the log again. Awake, OnEnable, OnDisable
 * and OnDestroy are expected inside the call that causes them, while Start, Update and LateUpdate
 * wait for a frame. Hooks on the recorders change the world from inside a callback, to check that
 * nested changes keep the order.
 */
#include "engine/Time.h"
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

// A, A/B, A/B/C and D, each with a recorder; D's recorder starts disabled when asked.
constexpr const char* kTree = R"({"objects": [
    {"name": "A", "components": [{"type": "LifecycleRecorder"}], "children": [
        {"name": "B", "components": [{"type": "LifecycleRecorder"}], "children": [
            {"name": "C", "components": [{"type": "LifecycleRecorder"}]}]}]},
    {"name": "D", "components": [{"type": "LifecycleRecorder"}]}]})";

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, SceneRunsAwakeEnableStartUpdateInDepthFirstOrder) {
    Load(kTree);
    // Awake and OnEnable run as a pair on one object before the next is reached, and D waits until
    // the whole tree under A is done.
    EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                           "D.Awake", "D.OnEnable"}));
    w.Frames(1);
    // A frame makes separate passes: every Start, then every Update, then every LateUpdate.
    EXPECT_EQ(Take(), (Log{"A.Start", "B.Start", "C.Start", "D.Start", "A.Update", "B.Update", "C.Update",
                           "D.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "D.LateUpdate"}));
    w.Frames(1);
    EXPECT_EQ(Take(), (Log{"A.Update", "B.Update", "C.Update", "D.Update", "A.LateUpdate", "B.LateUpdate",
                           "C.LateUpdate", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneRootsAllExistBeforeTheFirstAwake) {
    std::vector<bool> lateExists;
    // The recorder is built and awoken inside Load, too early to give it a hook of its own, so the
    // shared hook is used.
    LifecycleRecorder::AnyStep() = [&](LifecycleRecorder& r, std::string_view step) {
        if (step == "Awake") lateExists.push_back(World::Current().Find("Late") != nullptr);
    };
    Load(
        R"({"objects": [{"name": "Early", "components": [{"type": "LifecycleRecorder"}]}, {"name": "Late"}]})");
    // The shared hook is static and refers to a local of this test. Left in place, it would be
    // called by recorders of later tests after that local is gone.
    LifecycleRecorder::AnyStep() = nullptr;
    // A single entry is expected, as just Early has a recorder, and it must be true although Late
    // follows Early in the data.
    EXPECT_EQ(lateExists, std::vector<bool>{true});
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrStarted) {
    auto* r = Recorded("R");
    Take();
    // Disabled before its first frame, R still has its Start outstanding, which is why R.Start
    // shows up at the end of the test.
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"R.OnDisable"}));
    w.Frames(2);
    EXPECT_TRUE(Take().empty());

    Load(R"({"objects": [{"name": "S", "components": [{"type": "LifecycleRecorder", "enabled": false}]}]})");
    EXPECT_EQ(Take(), (Log{"S.Awake"}));
    w.Frames(1);
    EXPECT_TRUE(Take().empty());
    World::Current().Find("S")->GetComponent<LifecycleRecorder>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"S.OnEnable"}));
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"R.OnEnable"}));
    w.Frames(1);
    // S was enabled before R, yet R comes first: the order does not follow the order of enabling.
    EXPECT_EQ(Take(), (Log{"R.Start", "S.Start", "R.Update", "S.Update", "R.LateUpdate", "S.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnlyWhenActivated) {
    Load(R"({"objects": [{"name": "P", "active": false, "components": [{"type": "LifecycleRecorder"}],
                          "children": [{"name": "Q", "components": [{"type": "LifecycleRecorder"}]}]}]})");
    w.Frames(2);
    EXPECT_TRUE(Take().empty());
    GameObject* p = World::Current().Find("P");
    // Q's own flag was not touched. It is inactive through P.
    EXPECT_FALSE(p->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    p->SetActive(true);
    EXPECT_EQ(Take(), (Log{"P.Awake", "P.OnEnable", "Q.Awake", "Q.OnEnable"}));
    p->SetActive(false);
    EXPECT_EQ(Take(), (Log{"P.OnDisable", "Q.OnDisable"}));
    p->SetActive(true);
    // Awake ran on the first activation and does not run again, while OnEnable does.
    EXPECT_EQ(Take(), (Log{"P.OnEnable", "Q.OnEnable"}));
    w.Frames(1);
    EXPECT_EQ(Take(), (Log{"P.Start", "Q.Start", "P.Update", "Q.Update", "P.LateUpdate", "Q.LateUpdate"}));
}

// Each row toggles activeSelf flags of a parent P and its child C; the child's recorder sees only
// the changes of activeInHierarchy.
struct ActivationCase {
    const char* name;
    std::vector<std::pair<char, bool>> toggles;  // 'P' or 'C', new activeSelf
    bool childActive;
    Log calls;
};

class ActivationThroughParents : public CoreTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationThroughParents, ChildFollowsItsAncestors) {
    const ActivationCase& c = GetParam();
    LifecycleRecorder* parent = Recorded("P");
    LifecycleRecorder* child = Recorded("C", parent->transform());
    Take();
    // Toggles are applied in turn to the object's own flag. Setting the value it already has must
    // log nothing, as the SameValueTwice row checks.
    for (auto [who, value] : c.toggles) (who == 'P' ? parent : child)->gameObject()->SetActive(value);
    EXPECT_EQ(child->gameObject()->activeInHierarchy(), c.childActive);
    EXPECT_EQ(child->isActiveAndEnabled(), c.childActive);
    EXPECT_EQ(Take(), c.calls);
}

// In ChildOffUnderInactiveParent, switching P off disables both P and C. Switching C off then logs
// nothing, as C is already inactive in the hierarchy, and switching P on enables P alone because
// C's own flag is now off. The lambda at the end uses the row's name as the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationThroughParents,
    ::testing::Values(
        ActivationCase{"ParentOff", {{'P', false}}, false, {"P.OnDisable", "C.OnDisable"}},
        ActivationCase{"ParentOffAndOn",
                       {{'P', false}, {'P', true}},
                       true,
                       {"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}},
        ActivationCase{"ChildOffUnderInactiveParent",
                       {{'P', false}, {'C', false}, {'P', true}},
                       false,
                       {"P.OnDisable", "C.OnDisable", "P.OnEnable"}},
        ActivationCase{"ChildBackOnUnderInactiveParent",
                       {{'C', false}, {'P', false}, {'C', true}},
                       false,
                       {"C.OnDisable", "P.OnDisable"}},
        ActivationCase{"SameValueTwice", {{'C', true}, {'C', false}, {'C', false}}, false, {"C.OnDisable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, AddComponentRunsAwakeAndEnableAtOnceOnlyOnActiveObjects) {
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    on->AddComponent<LifecycleRecorder>();
    off->AddComponent<LifecycleRecorder>();
    EXPECT_EQ(Take(), (Log{"On.Awake", "On.OnEnable"}));
    off->SetActive(true);
    EXPECT_EQ(Take(), (Log{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    LifecycleRecorder* spawner = Recorded("Spawner");
    spawner->hook = [](LifecycleRecorder& self, std::string_view step) {
        // The lookup keeps the spawner from making a second Late on its next Update.
        if (step == "Update" && !World::Current().Find("Late"))
            GameObject::Create("Late")->AddComponent<LifecycleRecorder>();
    };
    w.Frames(1);
    // Drops the frame in which Late was made, so that the log below holds just the frame after it.
    Take();
    w.Frames(1);
    // Late.Start precedes Spawner.Update because the Start pass ends before any Update begins.
    EXPECT_EQ(Take(),
              (Log{"Late.Start", "Spawner.Update", "Late.Update", "Spawner.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsOnceAndBeforeTheFirstUpdate) {
    LifecycleRecorder* r = Recorded("R");
    // Disabled through the first frame, R has not started yet. The toggling that follows must
    // neither lose its Start nor queue it twice.
    r->SetEnabled(false);
    w.Frames(1);
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Take();
    w.Frames(2);
    EXPECT_EQ(Take(), (Log{"R.Start", "R.Update", "R.LateUpdate", "R.Update", "R.LateUpdate"}));
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    w.Frames(1);
    // Once started, switching off and on gives a new OnEnable but no second Start.
    EXPECT_EQ(Take(), (Log{"R.OnDisable", "R.OnEnable", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeThatDeactivatesItsObjectLeavesLaterComponentsAsleep) {
    GameObject* o = GameObject::Create("O");
    o->SetActive(false);
    auto* first = o->AddComponent<LifecycleRecorder>();
    auto* second = o->AddComponent<LifecycleRecorder>();
    first->label = "First";
    second->label = "Second";
    first->hook = [](LifecycleRecorder& self, std::string_view step) {
        // The object goes inactive again while its own activation is still running, so First gets
        // no OnEnable and Second is not awoken.
        if (step == "Awake") self.gameObject()->SetActive(false);
    };
    o->SetActive(true);
    EXPECT_EQ(Take(), (Log{"First.Awake"}));
    first->hook = nullptr;
    o->SetActive(true);
    // First has had its Awake and goes straight to OnEnable, while Second gets both calls now.
    EXPECT_EQ(Take(), (Log{"First.OnEnable", "Second.Awake", "Second.OnEnable"}));
}

// Every OnEnable activates the next object of a long chain: nested activations must not disturb the
// traversal that is still running around them.
TEST_F(LifecycleTest, ActivationNestedDeepInsideCallbacksKeepsOrder) {
    constexpr int kChain = 24;
    std::vector<GameObject*> chain;
    for (int i = 0; i < kChain; ++i) {
        GameObject* o = GameObject::Create("N" + std::to_string(i));
        o->SetActive(false);
        // The leaf is active itself but sleeps under its inactive parent, so adding the recorder
        // logs nothing yet.
        GameObject::Create("Leaf", o->transform())->AddComponent<LifecycleRecorder>()->label =
            "L" + std::to_string(i);
        auto* r = o->AddComponent<LifecycleRecorder>();
        chain.push_back(o);
        (void)r;
    }
    // Links each object to the next one. The last has no successor and gets no hook, which ends
    // the nesting.
    for (int i = 0; i + 1 < kChain; ++i)
        chain[size_t(i)]->GetComponent<LifecycleRecorder>()->hook =
            [next = chain[size_t(i + 1)]](LifecycleRecorder&, std::string_view step) {
                if (step == "OnEnable") next->SetActive(true);
            };
    Take();
    chain[0]->SetActive(true);
    Log expected;
    // Each OnEnable activates the next object before the traversal reaches its own leaf, so leaves
    // run as the nesting unwinds. With two links the order would be N0, N1, L1, L0, each with
    // Awake then OnEnable.
    for (int i = 0; i < kChain; ++i) {
        expected.push_back("N" + std::to_string(i) + ".Awake");
        expected.push_back("N" + std::to_string(i) + ".OnEnable");
    }
    // Leaves come after the whole nested chain below their own object's callbacks.
    for (int i = kChain - 1; i >= 0; --i) {
        expected.push_back("L" + std::to_string(i) + ".Awake");
        expected.push_back("L" + std::to_string(i) + ".OnEnable");
    }
    EXPECT_EQ(Take(), expected);
}

TEST_F(LifecycleTest, OnDestroyRunsOnceAndOnlyAfterAwake) {
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<LifecycleRecorder>();
    // This object was never active, so its recorder had no Awake and must get no OnDestroy either.
    Destroy(asleep);
    EXPECT_TRUE(Take().empty());

    LifecycleRecorder* r = Recorded("R");
    r->hook = [](LifecycleRecorder& self, std::string_view step) {
        if (step == "OnDestroy" || step == "OnDisable") Destroy(self.gameObject());  // again, from inside
    };
    LifecycleRecorder* child = Recorded("Child", r->transform());
    Take();
    Destroy(r->gameObject());
    Destroy(r->gameObject());
    // Four Destroy calls reach R, two from here and two from its hook, yet each callback runs
    // once. R finishes both of its callbacks before its child gets any.
    EXPECT_EQ(Take(), (Log{"R.OnDisable", "R.OnDestroy", "Child.OnDisable", "Child.OnDestroy"}));
    (void)child;
    // The end of the frame must not repeat the callbacks that Destroy already ran.
    w.Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsSiblings) {
    GameObject* o = GameObject::Create("O");
    auto* a = o->AddComponent<LifecycleRecorder>();
    auto* b = o->AddComponent<LifecycleRecorder>();
    a->label = "A";
    b->label = "B";
    w.Frames(1);
    Take();
    Destroy(a);
    EXPECT_EQ(Take(), (Log{"A.OnDisable", "A.OnDestroy"}));
    // The destroyed component is skipped by lookups at once, before a frame has passed.
    EXPECT_EQ(o->GetComponent<LifecycleRecorder>(), b);
    w.Frames(1);
    EXPECT_EQ(Take(), (Log{"B.Update", "B.LateUpdate"}));
    // After the frame just B is listed, so the object's transform is not counted among its
    // components.
    EXPECT_EQ(o->Components().size(), 1u);
}

TEST_F(LifecycleTest, ReparentingIntoAnInactiveParentDisablesAndStopsRoutines) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    LifecycleRecorder* r = Recorded("R");
    int ticks = 0;
    // The counter is passed as a parameter, which is copied into the coroutine's own frame. A
    // lambda capture would live in the closure object instead.
    auto tick = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    };
    r->StartRoutine(tick(&ticks));
    Take();
    r->transform()->SetParent(hidden->transform());
    EXPECT_EQ(Take(), (Log{"R.OnDisable"}));
    EXPECT_FALSE(r->gameObject()->activeInHierarchy());
    w.Frames(2);
    // The routine ran up to its first co_await and was not resumed in the frames after the move.
    EXPECT_EQ(ticks, 1);
    r->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Log{"R.OnEnable"}));
    w.Frames(2);
    // R is enabled again for two frames and the count still stands at 1, so the routine was
    // stopped for good and not just paused.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(World::Current().Find("R"), r->gameObject());
}

}  // namespace
}  // namespace coretest
