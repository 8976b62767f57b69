/*
 * Records where a group of rigidbodies stands, then switches them between a frozen, rebuilt state
 * and a simulated, exploding one. Awake must run before Init, which pairs each body with its
 * recorded position by index.
 */
#include "framework/scene/GoalFlag.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace fw {
namespace {

// An empty reference still yields an entry, which keeps positions aligned with their bodies by
// index.
eng::Vec3 LocalPosition(const eng::Ref<eng::Rigidbody>& body) {
    const eng::Rigidbody* b = body.Get();
    return b ? b->transform()->localPosition() : eng::Vec3(0);
}

}  // namespace

DALGONA_DEFINE_COMPONENT(GoalFlag)

void GoalFlag::Awake() {
    blocks.clear();
    if (eng::Transform* parent = blockParent.Get()) {
        std::vector<eng::Rigidbody*> found;
        parent->gameObject()->GetComponentsInChildren(found);
        blocks.assign(found.begin(), found.end());
    }
    blockInitPositions.clear();
    for (const auto& b : blocks) blockInitPositions.push_back(LocalPosition(b));
    pillarInitPositions.clear();
    for (const auto& p : pillars) pillarInitPositions.push_back(LocalPosition(p));
    eng::Log::Info("GoalFlag");
}

void GoalFlag::Init() {
    for (size_t i = 0; i < blocks.size(); ++i) Rebuild(blocks[i].Get(), blockInitPositions[i]);
    // The second bound covers pillars added to the public list after Awake, which have no recorded
    // position.
    for (size_t i = 0; i < pillars.size() && i < pillarInitPositions.size(); ++i)
        Rebuild(pillars[i].Get(), pillarInitPositions[i]);
}

void GoalFlag::Touch() {
    // The offset follows world z whatever the flag's rotation: a flag at z 10 explodes from z 9.
    const eng::Vec3 centre = transform()->position() + eng::Vec3(0, 0, -explosionBehind);
    for (const auto& b : blocks) Explode(b.Get(), centre);
    for (const auto& p : pillars) Explode(p.Get(), centre);
}

void GoalFlag::Rebuild(eng::Rigidbody* body, const eng::Vec3& localPosition) {
    if (!body) return;
    body->isKinematic = true;
    body->transform()->SetLocalPosition(localPosition);
    body->transform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
}

void GoalFlag::Explode(eng::Rigidbody* body, const eng::Vec3& centre) {
    if (!body) return;
    // Forces don't move a kinematic body, so this must come before the push.
    body->isKinematic = false;
    body->AddExplosionForce(explosionForce, centre, explosionRadius);
}

}  // namespace fw
