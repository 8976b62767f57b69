#pragma once
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace eng {

/// One hit of a ray query.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
};

}  // namespace eng
