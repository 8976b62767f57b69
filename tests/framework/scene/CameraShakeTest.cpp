#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "framework/scene/CameraShake.h"
#include "support/TestSupport.h"

namespace {

struct CameraShakeTest : ::testing::Test {
    testsupport::WorldFixture w;
    eng::GameObject* rig = eng::GameObject::Create("Rig");
    eng::GameObject* camera = eng::GameObject::Create("Main Camera", rig->transform());
    fw::CameraShake* shake = nullptr;
    const eng::Vec3 rest{0.1f, 0.2f, -2.0f};

    void SetUp() override {
        camera->transform()->SetLocalPosition(rest);
        shake = camera->AddComponent<fw::CameraShake>();
    }
};

// A shake wobbles about where the camera stood, never further than its strength, and ends exactly
// there; a second shake started during the first must not take the shaken spot for rest, or each
// jolt would leave the view a little further off.
TEST_F(CameraShakeTest, WobblesWithinItsStrengthAndEndsAtRestEvenWhenRestarted) {
    shake->Shake();
    float furthest = 0;
    for (int frame = 0; frame < 8; ++frame) {
        w.Frames(1);
        const float off = glm::length(camera->transform()->localPosition() - rest);
        EXPECT_LE(off, shake->amplitude * 1.3f + 1e-6f) << "frame " << frame;
        furthest = std::max(furthest, off);
    }
    EXPECT_GT(furthest, shake->amplitude * 0.2f) << "the shake did not move the camera";
    shake->Shake();
    w.Seconds(shake->duration + 0.1);
    EXPECT_FALSE(shake->Shaking());
    EXPECT_EQ(camera->transform()->localPosition(), rest);
}

// The camera rig places the camera too (a view glide, a new aspect): where it put it is the rest the
// shake ends at, not the spot the shake started from.
TEST_F(CameraShakeTest, APositionSetByTheRigDuringAShakeIsWhereItEnds) {
    shake->Shake();
    w.Frames(2);
    const eng::Vec3 moved{0, 0, -3};
    camera->transform()->SetLocalPosition(moved);
    w.Frames(2);
    EXPECT_LE(glm::length(camera->transform()->localPosition() - moved), shake->amplitude * 1.3f + 1e-6f);
    w.Seconds(shake->duration + 0.1);
    EXPECT_EQ(camera->transform()->localPosition(), moved);
}

TEST_F(CameraShakeTest, DisablingMidShakeReturnsToRest) {
    shake->Shake();
    w.Frames(3);
    camera->SetActive(false);
    EXPECT_EQ(camera->transform()->localPosition(), rest);
    EXPECT_FALSE(shake->Shaking());
}

// A round is replayed from its seed: a shake must leave the shared random sequence where it was.
TEST_F(CameraShakeTest, DrawsNothingFromTheRandomSequence) {
    eng::Random::InitState(77);
    const float expected = eng::Random::value();
    eng::Random::InitState(77);
    shake->Shake();
    w.Seconds(shake->duration + 0.1);
    EXPECT_EQ(eng::Random::value(), expected);
}

}  // namespace
