/*
 * Applies a list of pose entries to a small tree and checks which object received which one.
 * Entries are handed out depth first, and objects that are inactive or being destroyed use none
 * up, so later objects move forward in the list. Each entry has its own position, which lets
 * EntryOf turn an object's position back into an index.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/stage/TransformCloner.h"
#include "support/TestSupport.h"

using eng::GameObject;
using eng::Quat;
using eng::Vec3;

namespace {

/// Root { A { A1 }, B { B1 }, C }, every transform away from where any pose entry would put it.
class TransformClonerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        objects["Root"] = GameObject::Create("Root");
        // A parent must be added before its children, and the order of siblings here decides the
        // order in which they receive entries.
        Add("A", "Root");
        Add("A1", "A");
        Add("B", "Root");
        Add("B1", "B");
        Add("C", "Root");
        for (auto& [name, o] : objects) {
            o->transform()->SetLocalPosition(kUntouched);
            o->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
        }
        cloner = GameObject::Create("Pose")->AddComponent<game::TransformCloner>();
        cloner->targetRoot = objects["Root"]->transform();
        for (int i = 0; i < 6; ++i) {
            cloner->positions.push_back(Entry(i));
            // Turns start at 10 degrees for entry 0, so no entry matches the identity rotation the
            // objects begin with.
            cloner->rotations.push_back(eng::EulerToQuat({0, 10.0f * float(i + 1), 0}));
        }
    }
    void Add(const std::string& name, const std::string& parent) {
        objects[name] = GameObject::Create(name, objects[parent]->transform());
    }
    static Vec3 Entry(int i) { return {float(i), 1, 0}; }
    /// The pose entry an object received, or -1 when it was left alone.
    int EntryOf(const std::string& name) {
        const Vec3 p = objects[name]->transform()->localPosition();
        for (int i = 0; i < int(cloner->positions.size()); ++i)
            if (p == Entry(i)) {
                EXPECT_GT(std::abs(glm::dot(objects[name]->transform()->localRotation(),
                                            cloner->rotations[size_t(i)])),
                          1 - 1e-6f)
                    << name << " got the position of entry " << i << " but another rotation";
                return i;
            }
        // An object that matches no entry must still be at its starting position, so -1 cannot
        // hide a wrong or partial move.
        EXPECT_EQ(p, kUntouched) << name;
        return -1;
    }

    static constexpr Vec3 kUntouched{9, 9, 9};
    testsupport::WorldFixture w;
    std::map<std::string, GameObject*> objects;
    game::TransformCloner* cloner = nullptr;
};

struct PoseCase {
    const char* name;
    std::vector<std::string> hidden;
    std::map<std::string, int> expected;  // -1: skipped
};
void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class TransformClonerOrderTest : public TransformClonerTest,
                                 public ::testing::WithParamInterface<PoseCase> {};

TEST_P(TransformClonerOrderTest, EntriesGoToTheActiveTransformsDepthFirst) {
    // Hiding B also takes B1 out of the walk, though B1 itself stays switched on. C then receives
    // entry 3 instead of 5.
    for (const std::string& h : GetParam().hidden) objects[h]->SetActive(false);
    cloner->ApplyPose();
    // Only the objects a case lists are checked; the last case names just three.
    for (const auto& [name, entry] : GetParam().expected) EXPECT_EQ(EntryOf(name), entry) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchies, TransformClonerOrderTest,
    ::testing::Values(
        PoseCase{"all_active", {}, {{"Root", 0}, {"A", 1}, {"A1", 2}, {"B", 3}, {"B1", 4}, {"C", 5}}},
        PoseCase{"hidden_branch_and_later_entries_shift",
                 {"B"},
                 {{"Root", 0}, {"A", 1}, {"A1", 2}, {"B", -1}, {"B1", -1}, {"C", 3}}},
        PoseCase{"hidden_leaf", {"A1"}, {{"Root", 0}, {"A", 1}, {"A1", -1}, {"B", 2}, {"B1", 3}, {"C", 4}}},
        PoseCase{"hidden_child_under_a_hidden_parent", {"B", "B1"}, {{"B", -1}, {"B1", -1}, {"C", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformClonerTest, ADestroyedChildIsSkippedInItsLastFrame) {
    // No frame runs between the destruction and the pose, so A has to be skipped on its state
    // alone. Its child A1 goes with it: Root takes 0, B 1, B1 2 and C 3.
    eng::Destroy(objects["A"]);
    cloner->ApplyPose();
    EXPECT_EQ(EntryOf("B"), 1);
    EXPECT_EQ(EntryOf("C"), 3);
}

TEST_F(TransformClonerTest, AShortPoseIsReportedAndFillsWhatItHas) {
    // Four positions remain beside six rotations. Root, A, A1 and B use entries 0 to 3, and B1 is
    // left where it was.
    cloner->positions.resize(4);
    eng::LogCapture log;
    cloner->ApplyPose();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "TransformCloner"));
    EXPECT_EQ(EntryOf("B"), 3);
    EXPECT_EQ(EntryOf("B1"), -1);
}

// With a null target the call must return quietly and leave the former tree untouched.
TEST_F(TransformClonerTest, WithoutATargetNothingMoves) {
    cloner->targetRoot = nullptr;
    cloner->ApplyPose();
    EXPECT_EQ(EntryOf("Root"), -1);
    EXPECT_EQ(EntryOf("C"), -1);
}

}  // namespace
