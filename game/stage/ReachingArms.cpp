/*
 * Bends two arms so that their hands meet target transforms, leaning the body and stretching the
 * bones when the goal is far. Awake records the rest pose; in each frame Update takes back the
 * last lean, and LateUpdate reads the targets, leans, pins the targets in the world and solves
 * both arms. Each solve starts from the recorded rest pose, so turns and stretches do not pile up
 * from frame to frame. SetReaching(false) undoes all of it and leaves the arms at rest.
 */
#include "game/stage/ReachingArms.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/anim/TwoBoneIk.h"

namespace game {

DALGONA_DEFINE_COMPONENT(ReachingArms)

void ReachingArms::Describe(eng::Fields<ReachingArms>& f) {
    f.Field("reachingShoulder", &ReachingArms::reachingShoulder)
        .Field("reachingElbow", &ReachingArms::reachingElbow)
        .Field("reachingHand", &ReachingArms::reachingHand)
        .Field("reachingUpperArm", &ReachingArms::reachingUpperArm)
        .Field("reachingForearm", &ReachingArms::reachingForearm)
        .Field("reachingTarget", &ReachingArms::reachingTarget)
        .Field("reachingPole", &ReachingArms::reachingPole)
        .Field("steadyingShoulder", &ReachingArms::steadyingShoulder)
        .Field("steadyingElbow", &ReachingArms::steadyingElbow)
        .Field("steadyingHand", &ReachingArms::steadyingHand)
        .Field("steadyingUpperArm", &ReachingArms::steadyingUpperArm)
        .Field("steadyingForearm", &ReachingArms::steadyingForearm)
        .Field("steadyingTarget", &ReachingArms::steadyingTarget)
        .Field("steadyingPole", &ReachingArms::steadyingPole)
        .Field("body", &ReachingArms::body)
        .Field("easyReach", &ReachingArms::easyReach)
        .Field("maxLean", &ReachingArms::maxLean)
        .Field("maxStretch", &ReachingArms::maxStretch);
}

void ReachingArms::Awake() {
    reaching = Arm{reachingShoulder.Get(), reachingElbow.Get(),   reachingHand.Get(),
                   reachingUpperArm.Get(), reachingForearm.Get(), reachingTarget.Get()};
    reaching.pole = reachingPole;
    steadying = Arm{steadyingShoulder.Get(), steadyingElbow.Get(),   steadyingHand.Get(),
                    steadyingUpperArm.Get(), steadyingForearm.Get(), steadyingTarget.Get()};
    steadying.pole = steadyingPole;
    // The pose the arms have at this moment becomes the one that Rest returns to.
    Capture(reaching);
    Capture(steadying);
}

void ReachingArms::Capture(Arm& arm) {
    if (!arm.complete()) return;
    arm.shoulderRest = arm.shoulder->localRotation();
    arm.elbowRest = arm.elbow->localRotation();
    arm.elbowAt = arm.elbow->localPosition();
    arm.handAt = arm.hand->localPosition();
    if (arm.upperMesh) {
        arm.upperMeshAt = arm.upperMesh->localPosition();
        arm.upperMeshScale = arm.upperMesh->localScale();
    }
    if (arm.foreMesh) {
        arm.foreMeshAt = arm.foreMesh->localPosition();
        arm.foreMeshScale = arm.foreMesh->localScale();
    }
    // Solve uses this only to tell that the arm has any length; it measures the world length
    // afresh, as the body's scale may change.
    arm.length = glm::length(arm.elbow->position() - arm.shoulder->position()) +
                 glm::length(arm.hand->position() - arm.elbow->position());
}

namespace {
/// Grows a bone and its mesh along the bone: the joint below and the mesh's place and length.
void StretchBone(eng::Transform* next, const eng::Vec3& nextAt, eng::Transform* mesh, const eng::Vec3& meshAt,
                 const eng::Vec3& meshScale, float s) {
    // Works from the captured values, not the current ones, so a factor of 1 restores the rest
    // size exactly.
    next->SetLocalPosition(nextAt * s);
    if (!mesh) return;
    mesh->SetLocalPosition(meshAt * s);
    // Only y, the mesh's axis along the bone, grows; the arm keeps its thickness.
    mesh->SetLocalScale({meshScale.x, meshScale.y * s, meshScale.z});
}
}  // namespace

void ReachingArms::Rest(Arm& arm) {
    if (!arm.complete()) return;
    arm.shoulder->SetLocalRotation(arm.shoulderRest);
    arm.elbow->SetLocalRotation(arm.elbowRest);
    StretchBone(arm.elbow, arm.elbowAt, arm.upperMesh, arm.upperMeshAt, arm.upperMeshScale, 1);
    StretchBone(arm.hand, arm.handAt, arm.foreMesh, arm.foreMeshAt, arm.foreMeshScale, 1);
}

void ReachingArms::Solve(Arm& arm, const eng::Vec3& goal) const {
    if (!arm.complete() || arm.length <= 0) return;
    // The length below must be that of the unstretched arm, or the last stretch would count into
    // the new one.
    Rest(arm);
    // The bones' world length follows the body's scale; the stretch is a share of it.
    const float length = glm::length(arm.elbow->position() - arm.shoulder->position()) +
                         glm::length(arm.hand->position() - arm.elbow->position());
    const float distance = glm::length(goal - arm.shoulder->position());
    // For a length of 0.5, a goal at 0.6 gives 1.2, cut to 1.1 if maxStretch is 1.1; a goal at 0.4
    // gives 1, as the arm bends instead of shrinking. The inner max keeps the clamp's upper bound
    // from falling below its lower one.
    const float s = length > 0 ? std::clamp(distance / length, 1.0f, std::max(1.0f, maxStretch)) : 1.0f;
    StretchBone(arm.elbow, arm.elbowAt, arm.upperMesh, arm.upperMeshAt, arm.upperMeshScale, s);
    StretchBone(arm.hand, arm.handAt, arm.foreMesh, arm.foreMeshAt, arm.foreMeshScale, s);
    const eng::Transform* frame = arm.shoulder->parent();
    // The pole is given in the space of the shoulder's parent, so the elbow's bend direction turns
    // with the body.
    const eng::Vec3 pole = frame ? frame->rotation() * arm.pole : arm.pole;
    eng::TwoBoneIk::Apply(*arm.shoulder, *arm.elbow, *arm.hand, goal, pole);
}

// Keeps the target at its world pose from before the lean, and remembers its local pose so that
// ReleaseTarget can put it back.
void ReachingArms::HoldTarget(Arm& arm, const eng::Vec3& at, const eng::Quat& turn) {
    eng::Transform* t = arm.target;
    arm.targetAt = t->localPosition();
    arm.targetTurn = t->localRotation();
    t->SetPosition(at);
    t->SetRotation(turn);
    // Read back from the transform instead of reusing the inputs, so that the exact comparison in
    // ReleaseTarget holds if nobody has touched the target.
    arm.targetHeldAt = t->localPosition();
    arm.targetHeldTurn = t->localRotation();
    arm.targetHeld = true;
}

void ReachingArms::ReleaseTarget(Arm& arm) {
    if (!arm.targetHeld) return;
    arm.targetHeld = false;
    eng::Transform* t = arm.target;
    // A target moved by someone else since then keeps its new place; position and rotation are
    // judged separately.
    if (t->localPosition() == arm.targetHeldAt) t->SetLocalPosition(arm.targetAt);
    if (t->localRotation() == arm.targetHeldTurn) t->SetLocalRotation(arm.targetTurn);
}

void ReachingArms::Unlean() {
    eng::Transform* b = body.Get();
    // The body's turn is taken back only if it is still the one the lean set, so a rotation
    // written by other code survives.
    if (leaned && b && b->localRotation() == bodyLeaned) b->SetLocalRotation(bodyBefore);
    ReleaseTarget(reaching);
    ReleaseTarget(steadying);
    leaned = false;
    leanDegrees = 0;
}

void ReachingArms::LeanTowards(const eng::Vec3& goal) {
    eng::Transform* b = body.Get();
    if (!b || !reaching.complete() || maxLean <= 0) return;
    // Turning the body about its origin swings the shoulder on a sphere round it; the smallest turn
    // that brings the shoulder within easy reach of the goal is found on the circle through both.
    const eng::Vec3 pivot = b->position();
    const eng::Vec3 toShoulder = reaching.shoulder->position() - pivot;
    const eng::Vec3 toGoal = goal - pivot;
    const float a = glm::length(toShoulder), g = glm::length(toGoal);
    const float reach = easyReach * glm::length(reaching.elbow->position() - reaching.shoulder->position()) +
                        easyReach * glm::length(reaching.hand->position() - reaching.elbow->position());
    // No lean when the shoulder is already near enough, or when it or the goal sits on the pivot
    // and gives no direction.
    if (a <= 0 || g <= 0 || glm::length(goal - reaching.shoulder->position()) <= reach) return;
    const eng::Vec3 axis = glm::cross(toShoulder, toGoal);
    // Shoulder, pivot and goal lie on one line, so no turning axis can be found.
    if (glm::dot(axis, axis) <= 1e-12f) return;
    const float between = std::acos(std::clamp(glm::dot(toShoulder, toGoal) / (a * g), -1.0f, 1.0f));
    // Law of cosines: the angle at the pivot for which the shoulder is exactly reach away from the
    // goal. With a = 0.5, g = 0.8 and reach = 0.5, c is 0.8, about 37 degrees; if shoulder and
    // goal are 60 degrees apart, the body needs to turn about 23.
    const float c = (a * a + g * g - reach * reach) / (2 * a * g);
    // From c = 1 up, even a shoulder pointing straight at the goal comes no closer than reach, so
    // the whole angle is wanted.
    const float needed = c >= 1 ? between : between - std::acos(std::max(-1.0f, c));
    const float angle = std::clamp(needed, 0.0f, glm::radians(maxLean));
    if (angle <= 0) return;
    bodyBefore = b->localRotation();
    // The axis is in world space, so the turn is multiplied on the left of the world rotation.
    b->SetRotation(glm::angleAxis(angle, glm::normalize(axis)) * b->rotation());
    bodyLeaned = b->localRotation();
    leaned = true;
    leanDegrees = glm::degrees(angle);
}

void ReachingArms::Update() {
    // The lean is taken back before the frame's routines move the targets: they hang under the body,
    // and a target placed in world space under a leaned body would swing off when it straightens.
    Unlean();
}

void ReachingArms::LateUpdate() {
    if (!reachingOn) return;
    // Finds nothing to undo if Update has already straightened the body.
    Unlean();
    // Both targets are read before the lean: they hang under the body and would swing with it.
    const bool reach = reaching.complete(), steady = steadying.complete();
    const eng::Vec3 reachGoal = reach ? reaching.target->position() : eng::Vec3(0);
    const eng::Vec3 steadyGoal = steady ? steadying.target->position() : eng::Vec3(0);
    const eng::Quat reachTurn = reach ? reaching.target->rotation() : eng::Quat(1, 0, 0, 0);
    const eng::Quat steadyTurn = steady ? steadying.target->rotation() : eng::Quat(1, 0, 0, 0);
    if (reach) {
        // LeanTowards measures the bones, which may still carry the last frame's stretch.
        Rest(reaching);
        LeanTowards(reachGoal);
    }
    // Without a lean the targets have not swung, so there is nothing to pin.
    if (leaned) {
        if (reach) HoldTarget(reaching, reachGoal, reachTurn);
        if (steady) HoldTarget(steadying, steadyGoal, steadyTurn);
    }
    if (reach) Solve(reaching, reachGoal);
    if (steady) Solve(steadying, steadyGoal);
}

void ReachingArms::SetReaching(bool on) {
    // A repeated switch-off must not reach Rest again: it would overwrite a pose that an animation
    // has since given the arms.
    if (on == reachingOn) return;
    reachingOn = on;
    // Switching on needs no work here; the next LateUpdate bends the arms.
    if (on) return;
    Unlean();
    Rest(reaching);
    Rest(steadying);
}

}  // namespace game
