/*
 * Drives actors in a loaded stage scene through death, attacks, round resets and grabbing, then
 * reads the outcome from the scene tree, the animator and the effect pool. A test acts on an
 * actor, lets the fixture run frames or seconds, and checks again, since blood and animator states
 * arrive after the call that asks for them. Player has a blood effect but no weapon, while Worker2
 * has a gun and no blood effect, so the two cover opposite optional parts. Pool checks go through
 * static ObjectManager calls, and several tests rely on starting without a "Blood" pool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/StageScene.h"
#include "game/stage/Actor.h"
#include "game/stage/Weapon.h"

using namespace stagetest;
using eng::GameObject;
using eng::Transform;
using fw::ObjectManager;

namespace {

class ActorTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests use both actors without
    // checking them for null again.
    void SetUp() override {
        ASSERT_TRUE(s.loaded);
        s.Frames(1);
        player = s.Get<game::Actor>("Player");
        guard = s.Get<game::Actor>("Worker2");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(guard, nullptr);
    }
    /// Live blood effects anywhere in the world (not the pool's holder, which bears the same name).
    int BloodObjects() const {
        int n = 0;
        // A lambda cannot name itself, so it receives itself as an argument in order to walk the
        // children recursively.
        auto count = [&](auto& self, const GameObject& o) -> void {
            // The condition adds 0 or 1. Parked effects count too, because their parent is the
            // holder named "Blood"; the holder is left out because its own parent is "Pool".
            n += o.IsAlive() && o.name == "Blood" && !(o.parent() && o.parent()->name == "Pool");
            for (auto& c : o.Children()) self(self, *c);
        };
        for (auto& r : s.world.Roots()) count(count, *r);
        return n;
    }

    StageFixture s;
    game::Actor* player = nullptr;
    game::Actor* guard = nullptr;
};

TEST_F(ActorTest, DeathShowsThePooledBloodEffectAFifthOfASecondLater) {
    player->Die();
    // The two waits bracket the delay of 0.2 seconds: at 0.15 nothing may exist yet, not even the
    // pool, and at 0.25 the effect must be out.
    s.Seconds(0.15);
    EXPECT_EQ(player->bloodEffect(), nullptr);
    EXPECT_FALSE(ObjectManager::HasPool("Blood"));
    s.Seconds(0.1);
    GameObject* blood = player->bloodEffect();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->name, "Blood");
    EXPECT_TRUE(blood->activeInHierarchy());
    Transform* point = s.T("Player/BloodPoint");
    EXPECT_LT(glm::distance(blood->transform()->position(), point->position()), 1e-5f);
    // A quaternion and its negative describe the same turn, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_GT(std::abs(glm::dot(blood->transform()->rotation(), point->rotation())), 1 - 1e-6f);
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 1) << "taken from a fresh pool of two";
    s.Seconds(2.0);
    EXPECT_EQ(player->bloodEffect(), blood) << "it stays out until the next reset";
}

// A round getting ready makes the pool the death then takes its effect from, with as many in it
// as a death's first pull would make, and shows none of them yet; the death makes no other.
TEST_F(ActorTest, EffectsPreparedBeforeTheRoundAreTheOnesTheDeathShows) {
    player->PrepareEffects();
    ASSERT_TRUE(ObjectManager::HasPool("Blood"));
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 2);
    // Both parked effects are counted here, so the same total after the death proves that one was
    // reused.
    EXPECT_EQ(BloodObjects(), 2);
    EXPECT_EQ(player->bloodEffect(), nullptr);
    player->PrepareEffects();  // a later round keeps the pool as it is
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 2);
    player->Die();
    s.Seconds(0.25);
    ASSERT_NE(player->bloodEffect(), nullptr);
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 1);
    EXPECT_EQ(BloodObjects(), 2) << "the death made none";
}

// Once out, the effect moves with the body: what it leaves on the chest must not hang in the air
// as the player falls.
TEST_F(ActorTest, TheBloodEffectFollowsTheBodyItHit) {
    player->Die();
    s.Seconds(0.25);
    GameObject* blood = player->bloodEffect();
    ASSERT_NE(blood, nullptr);
    Transform* point = s.T("Player/BloodPoint");
    // Moving and turning the root carries BloodPoint along. The frame that follows gives the
    // effect its chance to catch up before the two are compared.
    player->transform()->SetPosition(player->transform()->position() + glm::vec3(0.5f, 0, -0.3f));
    player->transform()->SetLocalEulerAngles({30, 45, 0});
    s.Frames(1);
    EXPECT_LT(glm::distance(blood->transform()->position(), point->position()), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(blood->transform()->rotation(), point->rotation())), 1 - 1e-5f);
}

TEST_F(ActorTest, AResetBeforeTheBloodEffectDropsIt) {
    player->Die();
    // At 0.1 seconds the effect is still pending. The reset has to cancel it, or it would appear
    // during the long wait that follows.
    s.Seconds(0.1);
    player->ResetRound();
    s.Seconds(1.0);
    EXPECT_EQ(player->bloodEffect(), nullptr);
    EXPECT_FALSE(ObjectManager::HasPool("Blood"));
    EXPECT_EQ(BloodObjects(), 0);
}

TEST_F(ActorTest, ALaterResetReturnsTheBloodEffectAndTheNextDeathTakesOneFromThePool) {
    player->Die();
    s.Seconds(0.3);
    // Held in a Ref across the reset so that the test can check the object is still alive: it must
    // be parked, not destroyed.
    eng::Ref<GameObject> first = player->bloodEffect();
    ASSERT_TRUE(first);
    player->ResetRound();
    EXPECT_EQ(player->bloodEffect(), nullptr);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), s.world.Find("Pool/Blood")->transform());
    // One effect never left the pool and one came back, which makes two.
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 2);
    player->Die();
    s.Seconds(0.3);
    ASSERT_NE(player->bloodEffect(), nullptr);
    EXPECT_TRUE(player->bloodEffect()->activeSelf());
    EXPECT_EQ(ObjectManager::ParkedCount("Blood"), 1);
    EXPECT_EQ(BloodObjects(), 2) << "nothing new was made";
}

// A missing blood template is a normal setup: the death animation still plays, no pool is made and
// nothing is logged.
TEST_F(ActorTest, DeathWithoutABloodTemplateOnlyTriggers) {
    eng::LogCapture log;
    guard->Die();
    EXPECT_TRUE(guard->animator()->IsTriggerSet("Death"));
    s.Seconds(1.0);
    EXPECT_EQ(guard->animator()->GetCurrentStateName(), "Death");
    EXPECT_EQ(guard->bloodEffect(), nullptr);
    EXPECT_FALSE(ObjectManager::HasPool("Blood"));
    EXPECT_TRUE(log.Lines().empty());
}

// The trigger text is also the expected state name and the suffix of the test name, so it may hold
// only letters, digits and underscores.
struct TriggerCase {
    const char* trigger;
    void (game::Actor::*act)();
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TriggerCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.trigger;
}
class ActorTriggerTest : public ActorTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(ActorTriggerTest, EachActionPlaysItsState) {
    std::invoke(GetParam().act, player);
    // The trigger must be set by the call itself, before a frame passes; the state is checked one
    // frame later.
    EXPECT_TRUE(player->animator()->IsTriggerSet(GetParam().trigger));
    s.Frames(1);
    EXPECT_EQ(player->animator()->GetCurrentStateName(), GetParam().trigger);
}

INSTANTIATE_TEST_SUITE_P(Triggers, ActorTriggerTest,
                         ::testing::Values(TriggerCase{"Dance", &game::Actor::Dance},
                                           TriggerCase{"Attack", &game::Actor::Attack},
                                           TriggerCase{"Death", &game::Actor::Die}),
                         [](const auto& info) { return std::string(info.param.trigger); });

TEST_F(ActorTest, ResetRoundRestoresThePoseTheAnimatorAndTheWeapon) {
    Transform* t = guard->transform();
    const Vec3 pos = t->localPosition();
    const eng::Quat rot = t->localRotation();
    auto* fire = s.Get<eng::ParticleSystem>("Worker2/Gun");
    guard->Attack();
    // The gun's particles are started directly, so the reset has something to clear whether or not
    // the attack itself fires.
    fire->Play();
    s.Seconds(0.3);
    // These two checks prove that there is something to undo; without them the checks after the
    // reset could pass on an idle guard.
    ASSERT_GT(fire->particleCount(), 0);
    ASSERT_EQ(guard->animator()->GetCurrentStateName(), "Attack");
    t->SetLocalPosition({4, 0, 4});
    t->SetLocalEulerAngles({0, 225, 0});
    guard->ResetRound();
    EXPECT_TRUE(guard->gameObject()->activeSelf());
    // Exact equality works because the reset has to put back the stored local values, not
    // recompute them.
    EXPECT_EQ(t->localPosition(), pos);
    EXPECT_EQ(t->localRotation(), rot);
    EXPECT_FALSE(fire->isEmitting());
    EXPECT_EQ(fire->particleCount(), 0);
    // One more frame lets the animator settle in Idle and shows that the gun does not start
    // emitting again.
    s.Frames(1);
    EXPECT_EQ(guard->animator()->GetCurrentStateName(), "Idle");
    EXPECT_EQ(fire->particleCount(), 0);
}

TEST_F(ActorTest, ResetRoundWithoutAWeaponSkipsIt) {
    ASSERT_EQ(player->weapon(), nullptr);
    player->transform()->SetLocalPosition({1, 1, 1});
    eng::LogCapture log;
    player->ResetRound();
    // This is the player's position as the scene sets it, so the reset must leave nothing of the
    // move to (1, 1, 1).
    EXPECT_EQ(player->transform()->localPosition(), Vec3(0, 0, 0.4f));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ActorTest, AnActorAuthoredHiddenCanBeReset) {
    GameObject* hidden = eng::Instantiate(
        *eng::TemplateAsset::FromData({{"name", "Extra"},
                                       {"active", false},
                                       {"transform", {{"position", {1, 0, 2}}, {"rotation", {0, 90, 0}}}},
                                       {"components", Json::array({{{"type", "Actor"}}})}}));
    ASSERT_NE(hidden, nullptr);
    auto* actor = hidden->GetComponent<game::Actor>();
    // The object has been inactive since its creation, so this reset must work without the actor
    // ever having been active. The second reset, from (7, 7, 7), shows that the starting pose is
    // kept and not taken again from the current position.
    actor->ResetRound();
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_EQ(hidden->transform()->localPosition(), Vec3(1, 0, 2));
    hidden->transform()->SetLocalPosition({7, 7, 7});
    actor->ResetRound();
    EXPECT_EQ(hidden->transform()->localPosition(), Vec3(1, 0, 2));
}

/// Scales of the piece's former parent and of the hand's grab point, and the actor's scale for a
/// taken piece.
struct GrabCase {
    float formerParentScale;
    float grabScale;
    float pieceScale;
};
class ActorGrabTest : public ActorTest, public ::testing::WithParamInterface<GrabCase> {};

// The grab replaces the piece's local scale with the actor's value and then keeps the resulting
// world size under the new parent. With a table of scale 2, a hand of 0.5 and a piece scale of
// 0.1, the world scale is 0.1 * 2 = 0.2, whatever the hand's scale.
TEST_P(ActorGrabTest, ThePieceKeepsItsWorldSizeAndSitsInTheHand) {
    GameObject* table = GameObject::Create("Table");
    table->transform()->SetLocalScale(Vec3(GetParam().formerParentScale));
    table->transform()->SetPosition({0, 0.5f, 0});
    table->transform()->SetRotation(eng::EulerToQuat({0, 40, 0}));  // the hand's turn replaces the table's
    GameObject* piece = GameObject::Create("ShapePiece", table->transform());
    // The uneven scale must not survive: the expected world scale is the same on all three axes.
    piece->transform()->SetLocalScale({1, 0.5f, 1});
    Transform* grab = s.T("Player/Body/RightArm/RightHand/Grab");
    grab->SetLocalScale(Vec3(GetParam().grabScale));
    player->grabbedPieceScale = GetParam().pieceScale;
    player->grabbedPieceAngles = {90, 0, 15};

    player->GrabDalgona(piece->transform());
    EXPECT_EQ(piece->transform()->parent(), grab);
    const Vec3 expected(GetParam().pieceScale * GetParam().formerParentScale);
    EXPECT_LT(glm::distance(piece->transform()->lossyScale(), expected), 1e-5f);
    // The offset is local to the grab point and the same in every case, so the hand's scale does
    // not change these numbers.
    EXPECT_LT(glm::distance(piece->transform()->localPosition(), Vec3(-0.06f, 0.08f, -0.08f)), 1e-6f);
    EXPECT_GT(
        std::abs(glm::dot(piece->transform()->localRotation(), eng::EulerToQuat(player->grabbedPieceAngles))),
        1 - 1e-6f);
}

// The expected world scales are 0.1, 0.2, 0.2, 0.05 and 0.3. The second and third cases differ
// only in the hand's scale and must agree.
INSTANTIATE_TEST_SUITE_P(Scales, ActorGrabTest,
                         ::testing::Values(GrabCase{1, 1, 0.1f}, GrabCase{2, 1, 0.1f},
                                           GrabCase{2, 0.5f, 0.1f}, GrabCase{0.5f, 4, 0.1f},
                                           GrabCase{1, 2, 0.3f}));

// A null piece is accepted and ignored, so the grab point gains no child.
TEST_F(ActorTest, GrabbingNothingChangesNothing) {
    Transform* grab = s.T("Player/Body/RightArm/RightHand/Grab");
    const int children = grab->childCount();
    player->GrabDalgona(nullptr);
    EXPECT_EQ(grab->childCount(), children);
}

}  // namespace
