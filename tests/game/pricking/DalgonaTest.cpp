/*
 * Drives the candy through its round: load a model, show it, shatter it, reset it. The stage
 * fixture supplies two shapes with different point counts, so the size of the path tells which
 * model is loaded. Much of the checking is about lifetime: a load or reset must destroy the
 * previous model and its pieces, even those moved to the hands, whereas a burst only hides the
 * pieces and leaves fragments as roots of the world. Ref handles taken before a call show
 * afterwards whether their objects are still alive.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "framework/scene/CameraShake.h"
#include "game/StageScene.h"
#include "game/pricking/Dalgona.h"

using namespace stagetest;
using eng::GameObject;
using eng::Ref;
using eng::Transform;

namespace {

class DalgonaTest : public ::testing::Test {
  protected:
    // Shape 0 is a square with four points and shape 1 has five; other indices are out of range
    // until a test adds a template.
    DalgonaTest()
        : s(WithShapes({Square(0.2f), Outline{{-0.2f, kPathY, -0.2f},
                                              {0.2f, kPathY, -0.2f},
                                              {0.3f, kPathY, 0.1f},
                                              {0, kPathY, 0.3f},
                                              {-0.3f, kPathY, 0.1f}}})) {}
    // A fatal failure here skips the test body, so the tests can use the candy without a null
    // check.
    void SetUp() override {
        ASSERT_TRUE(s.loaded);
        d = s.candy();
        ASSERT_NE(d, nullptr);
    }
    /// Live candy models under the candy (the holders for marks and effects are not models).
    int ModelCount() const {
        int n = 0;
        Transform* t = d->transform();
        // The alive check leaves out destroyed models that are still listed as children, and the
        // name must begin with "Candy", not merely contain it.
        for (int i = 0; i < t->childCount(); ++i)
            n += t->GetChild(i)->gameObject()->IsAlive() &&
                 t->GetChild(i)->gameObject()->name.find("Candy") == 0;
        return n;
    }
    // Fragments are looked up by name among the world's roots, since a burst does not parent them
    // to the candy. The pointers are borrowed and hold only while the objects live.
    std::vector<GameObject*> Fragments() const {
        std::vector<GameObject*> out;
        for (auto& r : s.world.Roots())
            if (r->IsAlive() && r->name.find("_fragment_") != std::string::npos) out.push_back(r.get());
        return out;
    }

    StageFixture s;
    game::Dalgona* d = nullptr;
};

TEST_F(DalgonaTest, LoadModelPlacesTheModelAndHandsOverItsPiecesAndPath) {
    d->LoadModel(1);
    GameObject* model = d->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(d->modelIndex(), 1);
    EXPECT_EQ(model->transform()->parent(), d->transform());
    EXPECT_EQ(model->transform()->localPosition(), Vec3(0));
    EXPECT_EQ(model->transform()->localRotation(), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(d->shapePiece(), model->transform()->GetChild(0));
    EXPECT_EQ(d->leftPiece(), model->transform()->GetChild(1));
    EXPECT_EQ(d->rightPiece(), model->transform()->GetChild(2));
    // The outer pieces are put on the model's origin; the shape piece keeps its authored pose.
    for (Transform* piece : {d->leftPiece(), d->rightPiece()}) {
        EXPECT_EQ(piece->localPosition(), Vec3(0));
        EXPECT_EQ(piece->localRotation(), eng::Quat(1, 0, 0, 0));
    }
    EXPECT_EQ(d->shapePiece()->localPosition(), Vec3(0, 0.02f, 0.01f));
    ASSERT_NE(d->path(), nullptr);
    EXPECT_EQ(d->path()->Points().size(), 5u);
}

TEST_F(DalgonaTest, AHiddenCandyFindsItsPathAndTheShowCollectsThePoints) {
    // Hiding the candy first means the path is instantiated under an inactive parent. The
    // component can be found at once, but its points are gathered only when Show() activates it.
    d->gameObject()->SetActive(false);
    d->LoadModel(1);
    ASSERT_NE(d->path(), nullptr);
    d->Show();
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_EQ(d->path()->Points().size(), 5u);
}

TEST_F(DalgonaTest, OnlyOneModelExistsAtATime) {
    d->LoadModel(0);
    // These handles turn false when their objects are destroyed, where a raw pointer would dangle.
    Ref<GameObject> first = d->model();
    Ref<Transform> oldPieces[] = {d->shapePiece(), d->leftPiece(), d->rightPiece()};
    d->LoadModel(1);
    // No frame has run since the load, so the old model must already count as gone when LoadModel
    // returns.
    EXPECT_FALSE(first);
    for (auto& p : oldPieces) EXPECT_FALSE(p);
    EXPECT_EQ(ModelCount(), 1);
    d->LoadModel(0);
    s.Frames(1);
    EXPECT_EQ(ModelCount(), 1);
    EXPECT_EQ(d->path()->Points().size(), 4u);
}

TEST_F(DalgonaTest, ResetDestroysPiecesThatWentToTheHands) {
    d->LoadModel(0);
    Ref<GameObject> model = d->model();
    Ref<Transform> pieces[] = {d->shapePiece(), d->leftPiece(), d->rightPiece()};
    // Once moved, the pieces no longer hang under the model, so destroying the model alone would
    // leave them in the hands.
    d->leftPiece()->SetParent(s.T("Player/Body/LeftArm/LeftHand"), true);
    d->rightPiece()->SetParent(s.T("Player/Body/RightArm/RightHand"), true);
    d->shapePiece()->SetParent(s.T("Player/Body/RightArm/RightHand/Grab"), true);
    d->ResetRound();
    EXPECT_FALSE(model);
    for (auto& p : pieces) EXPECT_FALSE(p);
    EXPECT_EQ(d->model(), nullptr);
    EXPECT_EQ(d->path(), nullptr);
    // Only the piece is destroyed, not the hand object it was attached to.
    EXPECT_NE(s.Find("Player/Body/RightArm/RightHand/Grab"), nullptr);
}

TEST_F(DalgonaTest, ResetWithoutAModelOnlyRestoresThePosition) {
    const int children = d->transform()->childCount();
    d->transform()->SetLocalPosition({1, 2, 3});
    eng::LogCapture log;
    d->ResetRound();
    EXPECT_EQ(d->transform()->localPosition(), Vec3(0));
    EXPECT_EQ(d->transform()->childCount(), children);
    // Resetting with nothing loaded is a normal case and must not log anything.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DalgonaTest, ShowPlaysTheEntranceForward) {
    d->LoadModel(0);
    d->gameObject()->SetActive(false);
    d->Show();
    // The entrance ends on the candy's place: it starts one DeltaPos behind it.
    EXPECT_EQ(d->transform()->localPosition(), Vec3(0, 0, -1));
    s.Seconds(0.6);
    EXPECT_EQ(d->transform()->localPosition(), Vec3(0));
}

TEST_F(DalgonaTest, ShatterBurstsEveryPieceIntoMovingConvexBodies) {
    // A fixed seed keeps the burst the same from run to run, so the fragment count and speeds
    // below are repeatable.
    eng::Random::InitState(11);
    d->LoadModel(0);
    Ref<Transform> pieces[] = {d->leftPiece(), d->shapePiece(), d->rightPiece()};
    d->Shatter();
    // The pieces are hidden but not destroyed: the handles stay valid until a later load or reset.
    for (auto& p : pieces) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->gameObject()->activeSelf());
    }
    const auto fragments = Fragments();
    EXPECT_GE(fragments.size(), 15u);
    EXPECT_EQ(int(fragments.size()), d->LastShatterFragments());
    std::set<std::string> sources;
    std::vector<Vec3> velocities;
    for (GameObject* f : fragments) {
        // Cutting the name at the marker gives the source piece: a name starting with
        // LeftPiece_fragment_ yields LeftPiece.
        sources.insert(f->name.substr(0, f->name.find("_fragment_")));
        EXPECT_EQ(f->parent(), nullptr) << "outside the hidden pieces";
        auto* collider = f->GetComponent<eng::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->convex);
        auto* body = f->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic);
        // Speeds are limited to 2 units per second; the small extra absorbs rounding.
        EXPECT_LE(glm::length(body->velocity()), 2.0f + 1e-5f);
        velocities.push_back(body->velocity());
    }
    // Comparing whole sets proves both that each piece produced fragments and that nothing else
    // did.
    EXPECT_EQ(sources, (std::set<std::string>{"LeftPiece", "ShapePiece", "RightPiece"}));
    ASSERT_GE(velocities.size(), 2u);
    EXPECT_GT(glm::distance(velocities[0], velocities[1]), 1e-3f) << "every fragment its own direction";
    // The bodies fly: after a few frames every fragment has moved.
    std::vector<Vec3> before;
    for (GameObject* f : fragments) before.push_back(f->transform()->position());
    s.Frames(10);
    for (size_t i = 0; i < fragments.size(); ++i)
        EXPECT_GT(glm::distance(fragments[i]->transform()->position(), before[i]), 1e-3f);
}

// The physics heap reserved when a model loads holds a whole burst: the fragments' bodies and
// shapes, and their contacts while they fly and land, need nothing from the system heap, even in a
// process's first burst.
TEST_F(DalgonaTest, TheFirstBurstFitsInThePhysicsRoomReservedWithTheModel) {
    // A table under the candy, for the fragments to land on and pile up.
    GameObject* table = GameObject::Create("Table");
    // The box is 1 high and centred 0.55 below the candy, so its top lies 0.05 beneath the candy's
    // origin.
    table->transform()->SetPosition(d->transform()->position() - Vec3(0, 0.55f, 0));
    table->AddComponent<eng::BoxCollider>()->SetSize(Vec3(4, 1, 4));
    for (const int shape : {0, 1}) {
        eng::Random::InitState(5);
        d->ResetRound();
        d->LoadModel(shape);
        // The count is read after loading, so allocations made for the reservation are left out
        // and only the burst and the landing are measured.
        const std::size_t calls = eng::PhysicsMemory::SystemAllocations();
        d->Shatter();
        // Without this, a burst that made no fragments would allocate nothing and pass.
        ASSERT_GT(d->LastShatterFragments(), 0);
        s.Seconds(3);
        EXPECT_EQ(eng::PhysicsMemory::SystemAllocations(), calls) << "shape " << shape;
    }
}

// The burst's jolt: the camera shakes, the flash shows at once and fades out within its time, then
// hides with its opacity given back; a reset during the flash ends both at once, so a quick restart
// never starts the next round under a white cover or with a shifted view.
TEST_F(DalgonaTest, ShatterShakesTheCameraAndFlashesUntilTheFlashFadesOrTheRoundResets) {
    GameObject* camera = GameObject::Create("Camera");
    auto* shake = camera->AddComponent<fw::CameraShake>();
    GameObject* cover = GameObject::Create("BurstFlash", d->transform());
    auto* flash = cover->AddComponent<eng::MeshRenderer>();
    // An opacity other than 1 shows that the reset restores the authored value and not simply full
    // opacity.
    flash->tint.w = 0.8f;
    cover->SetActive(false);
    d->cameraShake = shake;
    d->burstFlash = flash;
    // The second pass reuses the same camera and cover, so it also shows that the first reset left
    // them fit for another burst.
    for (bool resetMidway : {false, true}) {
        SCOPED_TRACE(resetMidway ? "reset during the flash" : "left to fade");
        d->LoadModel(0);
        d->Shatter();
        // No frame has run since Shatter(), so shake and flash must both have started within the
        // call itself.
        EXPECT_TRUE(shake->Shaking());
        EXPECT_TRUE(cover->activeSelf());
        EXPECT_NEAR(flash->tint.w, 0.8f, 1e-5f);
        s.Frames(3);
        EXPECT_LT(flash->tint.w, 0.8f) << "fading";
        if (!resetMidway) {
            // Waits for the longer of the two effects plus a margin, so that both are over
            // whichever lasts longer.
            s.Seconds(std::max(d->flashTime, shake->duration) + 0.1);
            EXPECT_FALSE(cover->activeSelf()) << "the flash is over";
            EXPECT_FALSE(shake->Shaking());
        }
        d->ResetRound();
        EXPECT_FALSE(cover->activeSelf());
        EXPECT_FALSE(shake->Shaking());
        EXPECT_NEAR(flash->tint.w, 0.8f, 1e-5f) << "the next burst flashes as bright";
        EXPECT_EQ(camera->transform()->localPosition(), Vec3(0));
    }
}

TEST_F(DalgonaTest, BadShapeIndexIsLoggedAndLoadsNothing) {
    // A good model is loaded first, so the null check in the loop shows that a bad index also
    // drops the model already there.
    d->LoadModel(0);
    eng::LogCapture log;
    // The values -1 and 2 lie just outside the two valid indices, and 99 lies far beyond them.
    for (int bad : {-1, 2, 99}) {
        d->LoadModel(bad);
        EXPECT_EQ(d->model(), nullptr);
    }
    EXPECT_EQ(log.Count("Dalgona: no candy model for shape"), 3u);
    d->Shatter();  // nothing to burst
    EXPECT_TRUE(Fragments().empty());
}

TEST_F(DalgonaTest, AModelWithoutThreePiecesOrAPathIsLogged) {
    // Put() stores the template under a path, so the Load() below finds it without a file on disk.
    eng::Assets::Put("tests/game/BrokenCandy.json",
                     eng::TemplateAsset::FromData(
                         {{"name", "CandyBroken"}, {"children", Json::array({{{"name", "Only"}}})}}));
    d->modelTemplates.push_back(eng::Assets::Load<eng::TemplateAsset>("tests/game/BrokenCandy.json"));
    eng::LogCapture log;
    // The fixture's two shapes hold indices 0 and 1, so the template just added is number 2.
    d->LoadModel(2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Dalgona"));
    // Bursting and resetting must both cope with the missing pieces and path, and the reset must
    // still remove the model.
    d->Shatter();
    d->ResetRound();
    EXPECT_EQ(d->model(), nullptr);
}

TEST_F(DalgonaTest, ACandyAuthoredHiddenStaysWhereTheSceneAuthoredIt) {
    // This candy starts inactive and away from the origin, so a reset that fell back to zero would
    // be noticed.
    GameObject* hidden = eng::Instantiate(*eng::TemplateAsset::FromData(
        {{"name", "HiddenCandy"},
         {"active", false},
         {"transform", {{"position", {0, 0.3, 0.2}}}},
         {"components",
          Json::array({{{"type", "Dalgona"}, {"modelTemplates", Json::array({"tests/game/Candy0.json"})}},
                       {{"type", "SimpleMoveAnimation"}}})}}));
    ASSERT_NE(hidden, nullptr);
    auto* candy = hidden->GetComponent<game::Dalgona>();
    // The reset comes before the candy has ever been active, so the authored place must hold even
    // without an activation to record it.
    candy->ResetRound();
    EXPECT_EQ(hidden->transform()->localPosition(), Vec3(0, 0.3f, 0.2f));
    candy->LoadModel(0);
    candy->Show();
    // Moving it away after the show checks that the reset goes back to the authored place, not to
    // the latest position.
    hidden->transform()->SetLocalPosition({5, 5, 5});
    candy->ResetRound();
    EXPECT_EQ(hidden->transform()->localPosition(), Vec3(0, 0.3f, 0.2f));
}

}  // namespace
