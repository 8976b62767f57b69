#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace fw {

/// A goal marker of physics blocks and pillars: Touch hands them to the physics and blows them
/// apart, Init takes them back and rebuilds the flag where it stood.
class GoalFlag : public eng::Behaviour {
    DALGONA_COMPONENT(GoalFlag, eng::Behaviour)
  public:
    /// Parent of the flag's blocks.
    eng::Ref<eng::Transform> blockParent;
    /// The flag's pillars.
    std::vector<eng::Ref<eng::Rigidbody>> pillars;

    /// Push of the explosion, its reach, and how far behind the flag it goes off.
    static constexpr float explosionForce = 200;
    static constexpr float explosionRadius = 50;
    static constexpr float explosionBehind = 1;

    static void Describe(eng::Fields<GoalFlag>& f) {
        f.Field("blockParent", &GoalFlag::blockParent)
            .Field("pillars", &GoalFlag::pillars)
            .Method("Init", &GoalFlag::Init)
            .Method("Touch", &GoalFlag::Touch);
    }

    /// Makes every block, then every pillar, kinematic at its recorded local position, unrotated.
    void Init();
    /// Makes every block, then every pillar, dynamic and pushes it away from just behind the flag.
    void Touch();

    /// Blocks found under blockParent at creation, depth-first.
    const std::vector<eng::Ref<eng::Rigidbody>>& Blocks() const { return blocks; }

    void Awake() override;

  private:
    void Rebuild(eng::Rigidbody* body, const eng::Vec3& localPosition);
    void Explode(eng::Rigidbody* body, const eng::Vec3& centre);

    std::vector<eng::Ref<eng::Rigidbody>> blocks;
    std::vector<eng::Vec3> blockInitPositions;
    std::vector<eng::Vec3> pillarInitPositions;
};

}  // namespace fw
