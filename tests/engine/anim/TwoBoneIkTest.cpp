#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/anim/TwoBoneIk.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

constexpr float kUpper = 0.3f, kLower = 0.2f;

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

// Which side of the root-to-end line the middle joint bends to, seen along the pole: +1 towards it,
// -1 away, 0 on the line (a straight chain).
int BendSide(const TwoBoneIk::Solution& s, const Vec3& root, const Vec3& pole) {
    const Vec3 dir = glm::normalize(s.end - root);
    const Vec3 off = s.middle - (root + dir * glm::dot(s.middle - root, dir));
    if (glm::length(off) < 1e-3f) return 0;  // a folded chain lies on the line up to rounding
    const float along = glm::dot(off, pole);
    return along > 1e-4f ? 1 : (along < -1e-4f ? -1 : 2);
}

TEST(TwoBoneIk, SolvesEveryKindOfTargetWithTheBoneLengthsKept) {
    const Vec3 root(0.1f, 1.0f, -0.2f);
    struct Case {
        const char* what;
        Vec3 target;  // from the root
        Vec3 pole;
        Vec3 end;  // from the root
        bool reached;
        int side;
    };
    const Case cases[] = {
        {"reachable, bent towards the pole", {0.3f, -0.2f, 0}, {0, 0, 1}, {0.3f, -0.2f, 0}, true, 1},
        {"the same with the pole turned round", {0.3f, -0.2f, 0}, {0, 0, -1}, {0.3f, -0.2f, 0}, true, 1},
        {"at full reach: straight", {0, -0.5f, 0}, {0, 0, 1}, {0, -0.5f, 0}, true, 0},
        {"beyond reach: straight towards the target", {2, 0, 0}, {0, 0, 1}, {0.5f, 0, 0}, false, 0},
        {"folded as far as it goes", {0, -0.1f, 0}, {0, 0, 1}, {0, -0.1f, 0}, true, 0},
        {"nearer than it can fold", {0, -0.05f, 0}, {0, 0, 1}, {0, -0.1f, 0}, false, 0},
        {"on the root: away from the pole", {0, 0, 0}, {0, 0, 1}, {0, 0, -0.1f}, false, 0},
        {"pole along the line still bends", {0.4f, 0, 0}, {1, 0, 0}, {0.4f, 0, 0}, true, 2},
        {"pole given slanted: only its part across counts",
         {0.4f, 0, 0},
         {1, 0.5f, 0},
         {0.4f, 0, 0},
         true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneIk::Solution s = TwoBoneIk::Solve(root, kUpper, kLower, root + c.target, c.pole);
        EXPECT_LT(Distance(s.end, root + c.end), 1e-4f);
        EXPECT_EQ(s.reached, c.reached);
        EXPECT_NEAR(Distance(s.middle, root), kUpper, 1e-4f);
        EXPECT_NEAR(Distance(s.end, s.middle), kLower, 1e-4f);
        // The pole picks the side; a pole running along the line leaves it to the solver (2: any).
        const int side = BendSide(s, root, glm::normalize(c.pole));
        if (c.side == 2)
            EXPECT_NE(side, 0) << "a reachable target short of full reach needs a bend";
        else
            EXPECT_EQ(side, c.side);
    }
}

TEST(TwoBoneIk, FromToTurnsOneDirectionOntoTheOther) {
    const std::pair<Vec3, Vec3> cases[] = {{{1, 0, 0}, {0, 1, 0}},
                                           {{0, 2, 0}, {0, 0, 3}},
                                           {{1, 1, 0}, {1, 1, 0}},
                                           {{1, 0, 0}, {-1, 0, 0}},
                                           {{0, 0, 1}, {0, 0, -5}}};
    for (const auto& [from, to] : cases) {
        const Vec3 turned = TwoBoneIk::FromTo(from, to) * glm::normalize(from);
        EXPECT_LT(Distance(turned, glm::normalize(to)), 1e-5f) << from.x << from.y << from.z;
    }
}

// The joints' transforms under a turned, moved parent: the end lands on the target, the root stays
// where it is and the bones keep their lengths; a second solve from the result changes nothing.
TEST(TwoBoneIk, ApplyTurnsTheJointsSoThatTheEndReachesTheTarget) {
    testsupport::WorldFixture fx;
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0.5f, 1, -1});
    body->transform()->SetLocalEulerAngles({10, 30, 0});
    Transform* shoulder = GameObject::Create("Shoulder", body->transform())->transform();
    shoulder->SetLocalPosition({0.25f, 0.5f, 0});
    Transform* elbow = GameObject::Create("Elbow", shoulder)->transform();
    elbow->SetLocalPosition({0, -kUpper, 0});
    Transform* wrist = GameObject::Create("Wrist", elbow)->transform();
    wrist->SetLocalPosition({0, -kLower, 0});
    const Vec3 rootBefore = shoulder->position();
    const Vec3 pole(1, -1, 0);

    for (const Vec3& target : {rootBefore + Vec3(0.1f, -0.2f, 0.3f), rootBefore + Vec3(-0.2f, 0, 0.25f)}) {
        const TwoBoneIk::Solution s = TwoBoneIk::Apply(*shoulder, *elbow, *wrist, target, pole);
        EXPECT_TRUE(s.reached);
        EXPECT_LT(Distance(wrist->position(), target), 1e-4f);
        EXPECT_LT(Distance(elbow->position(), s.middle), 1e-4f);
        EXPECT_LT(Distance(shoulder->position(), rootBefore), 1e-5f);
        EXPECT_NEAR(Distance(elbow->position(), shoulder->position()), kUpper, 1e-4f);
        EXPECT_NEAR(Distance(wrist->position(), elbow->position()), kLower, 1e-4f);
        const Vec3 elbowAt = elbow->position();
        TwoBoneIk::Apply(*shoulder, *elbow, *wrist, target, pole);
        EXPECT_LT(Distance(elbow->position(), elbowAt), 1e-4f);
    }
    // Out of reach the wrist stops on the line towards the target, at full stretch.
    const Vec3 far = rootBefore + Vec3(0, 0, 3);
    EXPECT_FALSE(TwoBoneIk::Apply(*shoulder, *elbow, *wrist, far, pole).reached);
    EXPECT_LT(Distance(wrist->position(), rootBefore + Vec3(0, 0, kUpper + kLower)), 1e-4f);
}

}  // namespace
