#pragma once
// Conversions between the engine's glm types and Bullet's (internal to the physics sources).
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/Transform.h"

namespace eng {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 ToGlm(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat ToGlm(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

/// Margin for small shapes: Bullet's default 4 cm would swallow a candy fragment a few mm thick.
inline float MarginFor(const Vec3& extents) {
    const float smallest = std::min(extents.x, std::min(extents.y, extents.z));
    return std::clamp(smallest * 0.1f, 0.0005f, 0.04f);
}

}  // namespace eng
