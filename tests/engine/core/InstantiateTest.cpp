/*
 * Pins what Instantiate returns for a game object, a component and a template built from data, and
 * how component lookups walk a hierarchy. The clone tests share a small rig whose probes point
 * both inside and outside it: a reference to something within the cloned tree must move to its
 * twin in the clone, while one to an outside object must stay as it is. Recorders log as soon as
 * they wake, so the lifecycle tests call Take first to empty the shared log of earlier steps.
 */
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

class InstantiateTest : public CoreTest {
  protected:
    // Rig {Probe} with children Arm {Probe} and Hand; the rig's probe points at both children and at
    // an object outside the rig.
    InstantiateTest() {
        outside = GameObject::Create("Outside");
        rig = GameObject::Create("Rig");
        arm = GameObject::Create("Arm", rig->transform());
        hand = GameObject::Create("Hand", arm->transform());
        rigProbe = rig->AddComponent<Probe>();
        armProbe = arm->AddComponent<Probe>();
        // These values all differ from the probe's defaults (count 0, speed 1.5, empty text), so a
        // clone that was merely default-built would fail the comparisons.
        rigProbe->count = 7;
        rigProbe->speed = 2.25f;
        rigProbe->text = "stamp";
        rigProbe->offset = {1, 2, 3};
        rigProbe->tint = {0.5f, 0.25f, 0, 1};
        rigProbe->target = hand;
        rigProbe->pivot = arm->transform();
        rigProbe->peer = armProbe;
        // One inner and one outer reference in the same list check that remapping is decided for
        // each element.
        rigProbe->points = {hand->transform(), outside->transform()};
        armProbe->target = outside;
        armProbe->SetEnabled(false);
        rig->layer = 5;
        arm->transform()->SetLocalPosition({0, 1, 0});
    }
    GameObject *outside, *rig, *arm, *hand;
    Probe *rigProbe, *armProbe;
};

TEST_F(InstantiateTest, CloneCopiesFieldsAndRemapsInnerReferences) {
    GameObject* clone = Instantiate(rig);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Rig(Clone)");
    EXPECT_EQ(clone->layer, 5);
    GameObject* cloneArm = clone->transform()->GetChild(0)->gameObject();
    GameObject* cloneHand = cloneArm->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(cloneArm->name, "Arm");
    EXPECT_EQ(cloneArm->transform()->localPosition(), Vec3(0, 1, 0));

    auto* p = clone->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, rigProbe);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 2.25f);
    EXPECT_EQ(p->text, "stamp");
    EXPECT_EQ(p->offset, Vec3(1, 2, 3));
    EXPECT_EQ(p->tint, Vec4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(p->target.Get(), cloneHand);
    EXPECT_EQ(p->pivot.Get(), cloneArm->transform());
    EXPECT_EQ(p->peer.Get(), cloneArm->GetComponent<Probe>());
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[0].Get(), cloneHand->transform());
    EXPECT_EQ(p->points[1].Get(), outside->transform());
    // The arm's probe points out of the rig, so its clone keeps the very same target.
    EXPECT_EQ(cloneArm->GetComponent<Probe>()->target.Get(), outside);
    EXPECT_FALSE(cloneArm->GetComponent<Probe>()->enabled());
    // The original is untouched.
    EXPECT_EQ(rigProbe->target.Get(), hand);
}

TEST_F(InstantiateTest, ReferenceBehindADestroyedSiblingStillLandsOnItsTwin) {
    GameObject* early = GameObject::Create("Early", rig->transform());
    // At index 0, Early pushes Arm to index 1 in the original, while Arm's twin sits at index 0 in
    // the clone because Early is not copied. Matching references by plain child index would
    // therefore miss by one.
    early->transform()->SetSiblingIndex(0);
    Destroy(early);  // still a child until the frame ends
    GameObject* clone = Instantiate(rig);
    ASSERT_NE(clone, nullptr);
    auto* p = clone->GetComponent<Probe>();
    ASSERT_EQ(clone->transform()->childCount(), 1);
    EXPECT_EQ(p->pivot.Get(), clone->transform()->GetChild(0));
    EXPECT_EQ(p->target.Get(), clone->transform()->Find("Arm/Hand")->gameObject());
}

TEST_F(InstantiateTest, CloneRunsItsLifecycleAtOnce) {
    auto* r = rig->AddComponent<LifecycleRecorder>();
    r->label = "Original";
    // Drops the original's own Awake and OnEnable, which AddComponent logged under the object's
    // name because the label was set afterwards.
    Take();
    GameObject* clone = Instantiate(rig);
    EXPECT_EQ(Take(), (Log{"Original.Awake", "Original.OnEnable"}));  // the clone's recorder keeps the label
    w.Frames(1);
    EXPECT_EQ(Take(), (Log{"Original.Start", "Original.Start", "Original.Update", "Original.Update",
                           "Original.LateUpdate", "Original.LateUpdate"}));
    // The fixture's four objects plus the clones of Rig, Arm and Hand make 7.
    EXPECT_EQ(w.world.LiveObjectCount(), 7u);
    (void)clone;
}

TEST_F(InstantiateTest, InactiveOriginalGivesAnInactiveCloneThatSleeps) {
    // Switching Arm off before adding the recorder keeps the original asleep too, so an empty log
    // below speaks for both objects.
    arm->SetActive(false);
    arm->AddComponent<LifecycleRecorder>();
    Take();
    GameObject* clone = Instantiate(rig);
    EXPECT_TRUE(Take().empty());
    GameObject* cloneArm = clone->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(cloneArm->activeSelf());
    cloneArm->SetActive(true);
    // The recorder has no label and falls back on the object's name, which is plain "Arm": the
    // "(Clone)" suffix goes on the root of a clone.
    EXPECT_EQ(Take(), (Log{"Arm.Awake", "Arm.OnEnable"}));
}

TEST_F(InstantiateTest, RootCloneStandsWhereTheOriginalStandsChildCloneKeepsLocalValues) {
    rig->transform()->SetPosition({10, 0, 0});
    rig->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* armClone = Instantiate(arm);
    // Arm sits at local (0, 1, 0) under a rig at (10, 0, 0) turned about y, so it stands at (10,
    // 1, 0). A parentless clone that copied just the local values would land at (0, 1, 0).
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(armClone->transform()->position(), arm->transform()->position(), 1e-4f)));
    // A quaternion and its negative are the same rotation, so the dot product is compared by
    // magnitude.
    EXPECT_NEAR(std::abs(glm::dot(armClone->transform()->rotation(), arm->transform()->rotation())), 1.0f,
                1e-5f);

    // With a parent given, the local values are kept instead, and the world position follows the
    // new parent.
    GameObject* under = Instantiate(arm, outside->transform());
    EXPECT_EQ(under->transform()->parent(), outside->transform());
    EXPECT_EQ(under->transform()->localPosition(), Vec3(0, 1, 0));
}

TEST_F(InstantiateTest, ComponentCloneReturnsTheClonesComponent) {
    // Cloning a component clones the whole object that holds it, and the result is the matching
    // component on that new object.
    Probe* p = Instantiate(armProbe);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, armProbe);
    EXPECT_EQ(p->gameObject()->name, "Arm(Clone)");
    EXPECT_EQ(p->target.Get(), outside);
}

TEST_F(InstantiateTest, CloneKeepsAssetsMadeInCode) {
    auto made = TemplateAsset::FromData(Json{{"name", "Spark"}});
    rigProbe->spawnTemplate = made;
    GameObject* clone = Instantiate(rig);
    ASSERT_NE(clone, nullptr);
    // This compares shared pointers, so the clone must hold the same asset object and not an equal
    // copy.
    EXPECT_EQ(clone->GetComponent<Probe>()->spawnTemplate, made);
}

TEST_F(InstantiateTest, TemplateFromDataBuildsANamedCloneWithItsReferences) {
    // The target path starts with the template's own root name, "Mark", and must still resolve
    // although the built root is called "Mark(Clone)".
    auto t = TemplateAsset::FromData(Json::parse(R"({
        "name": "Mark", "transform": {"position": [0, 0, 2]},
        "components": [{"type": "Probe", "count": 3, "target": "Mark/Dot"}],
        "children": [{"name": "Dot"}]})"));
    GameObject* a = Instantiate(*t, outside->transform());
    GameObject* b = Instantiate(*t);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name, "Mark(Clone)");
    EXPECT_EQ(a->transform()->parent(), outside->transform());
    EXPECT_EQ(a->transform()->localPosition(), Vec3(0, 0, 2));
    EXPECT_EQ(a->GetComponent<Probe>()->count, 3);
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), a->transform()->GetChild(0)->gameObject());
    // With two clones alive at once, each must point at its own Dot and not at the first one a
    // search by name would meet.
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->transform()->GetChild(0)->gameObject());
}

TEST_F(InstantiateTest, BadTemplateOrMissingOriginalLogsAndReturnsNull) {
    LogCapture capture;
    // The second argument is the name the error message has to carry, along with the unknown
    // component type.
    auto t = TemplateAsset::FromData(Json::parse(R"({"name": "Bad", "components": [{"type": "Nope"}]})"),
                                     "templates/Bad.json");
    EXPECT_EQ(Instantiate(*t), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "templates/Bad.json"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
    // The cast picks the game object overload, which a bare nullptr could not do.
    EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    const size_t live = w.world.LiveObjectCount();
    // Just the fixture's four objects are alive, so the failed build left no partial object
    // behind.
    EXPECT_EQ(live, 4u);
}

using LookupTest = CoreTest;

// Root {Probe "root"} with children A {A1 {Probe "a1"}} and B {Probe "b"}.
TEST_F(LookupTest, ChildrenAreSearchedDepthFirstAndInactiveOnesOnlyWhenAsked) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    a1->AddComponent<Probe>()->text = "a1";
    b->AddComponent<Probe>()->text = "b";
    auto texts = [](const std::vector<Probe*>& list) {
        std::vector<std::string> out;
        for (auto* p : list) out.push_back(p->text);
        return out;
    };

    // A's subtree is searched to the bottom before B is looked at, so A1 wins although B is nearer
    // to the root.
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->text, "a1");
    std::vector<Probe*> all;
    root->GetComponentsInChildren(all);
    EXPECT_EQ(texts(all), (std::vector<std::string>{"a1", "b"}));
    root->AddComponent<Probe>()->text = "root";
    // The object itself is searched before its children.
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->text, "root");
    root->GetComponent<Probe>()->text = "";

    a->SetActive(false);
    // No frame runs after this, so the lookups below must skip a destroyed component straight
    // away.
    Destroy(root->GetComponent<Probe>());
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->text, "b");
    // A1 is inactive through its parent A. Passing true brings it back into the search, in its
    // usual place before B.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->text, "a1");
    all.clear();
    root->GetComponentsInChildren(all);
    EXPECT_EQ(texts(all), (std::vector<std::string>{"b"}));
    all.clear();
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(texts(all), (std::vector<std::string>{"a1", "b"}));
    // The search starts at an object that is itself inactive, and without the flag it finds
    // nothing.
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
    // The upward search begins with the object itself and, unlike the downward one, finds this
    // inactive probe without being asked to.
    EXPECT_EQ(a1->GetComponentInParent<Probe>()->text, "a1");
    EXPECT_EQ(a1->GetComponentInParent<LifecycleRecorder>(), nullptr);
    EXPECT_EQ(a1->GetComponent<Transform>(), a1->transform());
}

}  // namespace
}  // namespace coretest
