/*
 * Checks the two stages of destruction: an object counts as gone as soon as Destroy is called, but
 * its memory and its place in the hierarchy last until the frame ends. The tests use Ref handles,
 * lookups and the lifecycle log to watch the first stage, and w.Frames to reach the second.
 * Several destroy objects from inside an update or a loop, where freeing at once would leave
 * dangling pointers.
 */
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

using DestroyTest = CoreTest;

TEST_F(DestroyTest, HandlesReadEmptyAtOnceAndMemoryGoesAtFrameEnd) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* probe = child->AddComponent<Probe>();
    Ref<GameObject> rootRef = root, childRef = child;
    Ref<Probe> probeRef = probe;
    Ref<Transform> transformRef = child->transform();
    ASSERT_EQ(w.world.LiveObjectCount(), 2u);
    // The counter is shared by all probes in the process, so the test compares against its value
    // now and not against zero.
    const int destructed = Probe::Destructions();

    // Destroying the root takes its child and the child's components along, so handles to each of
    // them read empty.
    Destroy(root);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(w.world.LiveObjectCount(), 0u);
    EXPECT_EQ(w.world.Find("Root"), nullptr);
    EXPECT_EQ(Probe::Destructions(), destructed);  // still allocated until the frame ends

    w.Frames(1);
    EXPECT_EQ(Probe::Destructions(), destructed + 1);
    EXPECT_TRUE(w.world.Roots().empty());
}

TEST_F(DestroyTest, ObjectDestroyedByAnEarlierUpdateIsSkippedThisFrame) {
    LifecycleRecorder* killer = Recorded("Killer");
    LifecycleRecorder* victim = Recorded("Victim");
    w.Frames(1);
    Take();
    killer->hook = [&](LifecycleRecorder&, std::string_view step) {
        if (step == "Update") Destroy(victim->gameObject());
    };
    w.Frames(1);
    // Victim is torn down in the middle of Killer's update, and neither its Update nor its
    // LateUpdate follows.
    EXPECT_EQ(Take(), (Log{"Killer.Update", "Victim.OnDisable", "Victim.OnDestroy", "Killer.LateUpdate"}));
}

TEST_F(DestroyTest, DestroyingSiblingsWhileWalkingThemIsSafe) {
    GameObject* parent = GameObject::Create("Parent");
    for (int i = 0; i < 6; ++i) GameObject::Create("C" + std::to_string(i), parent->transform());
    int visited = 0;
    // Destroyed children keep their slots until the frame ends, so childCount stays 6 and the
    // indices do not shift. Index 0 destroys C0 and C1, index 1 is skipped, index 2 destroys C2
    // and C3, and so on, which gives three visits.
    for (int i = 0; i < parent->transform()->childCount(); ++i) {
        GameObject* c = parent->transform()->GetChild(i)->gameObject();
        if (!c->IsAlive()) continue;
        ++visited;
        Destroy(c);
        if (i + 1 < parent->transform()->childCount())
            Destroy(parent->transform()->GetChild(i + 1)->gameObject());
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(w.world.LiveObjectCount(), 1u);
    w.Frames(1);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(DestroyTest, LookupsSkipDestroyedObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    // Both children are named A on purpose: a lookup that stopped at the first match would return
    // the destroyed one.
    GameObject* b = GameObject::Create("A", root->transform());
    a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    Destroy(a);
    EXPECT_EQ(root->transform()->Find("A"), b->transform());
    EXPECT_EQ(w.world.Find("Root/A"), b);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), b->GetComponent<Probe>());
    std::vector<Probe*> all;
    root->GetComponentsInChildren(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(DestroyTest, UnloadingTheSceneFromInsideAFrameIsSafe) {
    GameObject* keeper = GameObject::Create("Keeper");
    // This flag lets Keeper survive the unload, so its LateUpdate still runs in the same frame and
    // it updates again in the next.
    keeper->dontDestroyOnLoad = true;
    LifecycleRecorder* loader = keeper->AddComponent<LifecycleRecorder>();
    Recorded("Old");
    Recorded("Older");
    w.Frames(1);
    Take();
    loader->hook = [&](LifecycleRecorder&, std::string_view step) {
        if (step == "Update") {
            loader->hook = nullptr;
            World::Current().UnloadScene();
        }
    };
    w.Frames(2);
    EXPECT_EQ(Take(), (Log{"Keeper.Update", "Old.OnDisable", "Old.OnDestroy", "Older.OnDisable",
                           "Older.OnDestroy", "Keeper.LateUpdate", "Keeper.Update", "Keeper.LateUpdate"}));
    EXPECT_EQ(w.world.LiveObjectCount(), 1u);
    EXPECT_EQ(w.world.Roots().size(), 1u);
}

TEST_F(DestroyTest, DestroyingTheTransformIsRefused) {
    LogCapture capture;
    GameObject* o = GameObject::Create("O");
    // An object cannot do without its transform, so the call only logs an error naming the object
    // and leaves both alive.
    Destroy(o->transform());
    EXPECT_TRUE(o->IsAlive());
    EXPECT_TRUE(o->transform()->IsAlive());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "(O)"));
}

}  // namespace
}  // namespace coretest
