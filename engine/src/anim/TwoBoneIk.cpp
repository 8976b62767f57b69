#include "engine/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kEpsilon = 1e-6f;

/// A unit vector across dir (unit), as near to hint as possible; any one across when hint runs along dir.
Vec3 Across(const Vec3& dir, const Vec3& hint) {
    Vec3 side = hint - dir * glm::dot(hint, dir);
    if (glm::dot(side, side) > kEpsilon * kEpsilon) return glm::normalize(side);
    // The hint gives no side: take the world axis least in line with dir.
    const Vec3 axis = std::abs(dir.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(axis - dir * glm::dot(axis, dir));
}
}  // namespace

TwoBoneIk::Solution TwoBoneIk::Solve(const Vec3& root, float upper, float lower, const Vec3& target,
                                     const Vec3& pole) {
    Solution s;
    const float maxReach = upper + lower;
    const float minReach = std::abs(upper - lower);
    const Vec3 toTarget = target - root;
    const float distance = glm::length(toTarget);
    Vec3 dir;
    if (distance > kEpsilon)
        dir = toTarget / distance;
    else if (glm::dot(pole, pole) > kEpsilon * kEpsilon)
        dir = -glm::normalize(pole);
    else
        dir = Vec3(0, -1, 0);
    const float reach = std::clamp(distance, minReach, maxReach);
    s.reached = distance >= minReach - 1e-5f && distance <= maxReach + 1e-5f;
    // The middle joint lies on the circle where a sphere of the upper bone's length round the root
    // meets one of the lower bone's length round the end; the pole picks the point on it.
    const float along = reach > kEpsilon ? (upper * upper - lower * lower + reach * reach) / (2 * reach) : 0;
    const float across = std::sqrt(std::max(0.0f, upper * upper - along * along));
    s.middle = root + dir * along + Across(dir, pole) * across;
    s.end = root + dir * reach;
    return s;
}

Quat TwoBoneIk::FromTo(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf <= kEpsilon || lt <= kEpsilon) return Quat(1, 0, 0, 0);
    const Vec3 a = from / lf, b = to / lt;
    const float c = glm::dot(a, b);
    if (c < -1 + 1e-6f) return glm::angleAxis(glm::pi<float>(), Across(a, Vec3(0, 0, 1)));
    // Half-way quaternion: (1 + cos, sin * axis), normalised.
    return glm::normalize(Quat(1 + c, glm::cross(a, b)));
}

TwoBoneIk::Solution TwoBoneIk::Apply(Transform& rootJoint, Transform& middleJoint, const Transform& endJoint,
                                     const Vec3& target, const Vec3& pole) {
    const Vec3 root = rootJoint.position();
    const Vec3 middle = middleJoint.position();
    const Vec3 end = endJoint.position();
    const Solution s = Solve(root, glm::length(middle - root), glm::length(end - middle), target, pole);
    rootJoint.SetRotation(FromTo(middle - root, s.middle - root) * rootJoint.rotation());
    // The root's turn moved the middle joint and the end: read them again.
    const Vec3 movedMiddle = middleJoint.position();
    middleJoint.SetRotation(FromTo(endJoint.position() - movedMiddle, s.end - movedMiddle) *
                            middleJoint.rotation());
    return s;
}

}  // namespace eng
