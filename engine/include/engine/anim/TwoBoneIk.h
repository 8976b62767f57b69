#pragma once
#include "engine/Transform.h"

namespace eng {

/// A two-bone chain (root joint, middle joint, end) solved towards a target: a shoulder, elbow and
/// wrist, or a hip, knee and ankle. The chain keeps its bone lengths; a target out of reach is met
/// as nearly as the chain allows, along the line from the root to it.
class TwoBoneIk {
  public:
    /// Where the joints of a solved chain lie.
    struct Solution {
        Vec3 middle{0};
        Vec3 end{0};
        /// The end lies on the target (it was within reach).
        bool reached = false;
    };

    /// Solves a chain at root with bones of upper and lower length towards target. The middle joint
    /// bends towards pole (a direction; only its part across the root-to-target line counts). A
    /// target nearer than the chain can fold, or on the root itself, is met at the nearest reachable
    /// distance, with the end placed away from the pole when no direction is given by the target.
    static Solution Solve(const Vec3& root, float upper, float lower, const Vec3& target, const Vec3& pole);

    /// Turns the upper and lower bones (the root and middle joints' transforms) so that the end's
    /// transform reaches target, bending towards pole. The bone lengths are read from the joints'
    /// current world positions; each joint takes the smallest turn that lays its bone on the solution.
    static Solution Apply(Transform& rootJoint, Transform& middleJoint, const Transform& endJoint,
                          const Vec3& target, const Vec3& pole);

    /// The smallest rotation that turns direction from into direction to (neither needs to be unit).
    static Quat FromTo(const Vec3& from, const Vec3& to);
};

}  // namespace eng
