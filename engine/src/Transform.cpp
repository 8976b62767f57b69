/*
 * Holds each object's local position, rotation and scale and derives world values by walking the
 * parent chain. WorldAffine composes a linear part and a translation from the root downwards on
 * every call, while CachedWorldAffine keeps the result in each transform until it is marked dirty.
 * The setters for world values convert into the parent's space and finish with MarkWorldDirty,
 * which the kept values depend on. Reparenting and sibling order move the owning pointers
 * themselves, between a parent's child list and the world's root list.
 */
#include "engine/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

Quat EulerToQuat(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

namespace {
// Brings an angle into the range from 0 up to but not including 360, so -90 becomes 270. The last
// check is needed because a tiny negative such as -0.00001 rounds to exactly 360 when 360 is
// added.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}
}  // namespace

Vec3 QuatToEuler(const Quat& qIn) {
    // R = Ry * Rx * Rz; the matrix's (1,2) entry is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    const float m12 = m[2][1];
    float x, y, z;
    // cos(x) from the column's other entries keeps x accurate near +-90 degrees, where asin is not,
    // and lets the lock case start only where Y and Z truly cannot be told apart.
    const float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    // cx is never negative, so x stays within -90 to 90 degrees and other inputs come back as an
    // equal turn: (120, 0, 0) returns as (60, 180, 180).
    x = std::atan2(-m12, cx);
    if (cx > 1e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the Z turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

const TypeInfo& Component::GetType() const {
    return StaticType();
}

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}
const std::string& Component::name() const {
    static const std::string none;
    return owner ? owner->name : none;
}

// For a rect, x and y come from its layout and only z from localPos.
Vec3 Transform::localPosition() const {
    if (isRect) {
        auto* rt = static_cast<const RectTransform*>(this);
        const Vec2 p = rt->LayoutPosition();
        return {p.x, p.y, localPos.z};
    }
    return localPos;
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (isRect) {
        auto* rt = static_cast<RectTransform*>(this);
        // Shifts the anchor offset by the distance still missing: a rect laid out at x 10 and
        // asked for x 12 gets 2 added.
        rt->anchoredPosition += Vec2(p.x, p.y) - rt->LayoutPosition();
    }
    localPos = p;
    MarkWorldDirty();
}

void Transform::WorldAffine(glm::mat3& linear, Vec3& translation) const {
    // Walk up once, then compose downwards: one 3x3 product per level instead of rebuilding 4x4
    // matrices recursively for every query (the prick check reads dozens of positions a frame).
    // A chain deeper than the buffer composes its upper part first, so any depth comes out right.
    constexpr int kStep = 64;
    const Transform* chain[kStep];
    int n = 0;
    const Transform* t = this;
    for (; t && n < kStep; t = t->parent()) chain[n++] = t;
    if (t) {
        // The buffer filled up with ancestors left over, so the recursion supplies their result as
        // the starting point. In a chain of 100, it covers the upper 36 and this call the lower
        // 64.
        t->WorldAffine(linear, translation);
    } else {
        linear = glm::mat3(1);
        translation = Vec3(0);
    }
    for (int i = n - 1; i >= 0; --i) chain[i]->AppendLocal(linear, translation);
}

// Expects the parent's world affine in both arguments and turns it into this transform's own.
void Transform::AppendLocal(glm::mat3& linear, Vec3& translation) const {
    glm::mat3 local = glm::mat3_cast(localRot);
    // Scaling the columns gives rotation times scale, so a point is scaled first and then rotated.
    local[0] *= localScl.x;
    local[1] *= localScl.y;
    local[2] *= localScl.z;
    // Must come before linear changes, because the local position is expressed in the parent's
    // space.
    translation += linear * localPosition();
    linear = linear * local;
}

void Transform::CachedWorldAffine(glm::mat3& linear, Vec3& translation) const {
    ComposeCached(linear, translation);
}

// Returns whether the result is kept, so that a child keeps its own only under a kept parent. A
// rect's position is worked out by its layout, so neither a rect nor anything below it is kept.
bool Transform::ComposeCached(glm::mat3& linear, Vec3& translation) const {
    if (worldKept) {
        linear = keptLinear;
        translation = keptTranslation;
        return true;
    }
    bool parentKept = true;
    if (const Transform* p = parent()) {
        parentKept = p->ComposeCached(linear, translation);
    } else {
        linear = glm::mat3(1);
        translation = Vec3(0);
    }
    AppendLocal(linear, translation);
    if (!parentKept || isRect) return false;
    keptLinear = linear;
    keptTranslation = translation;
    worldKept = true;
    return true;
}

// The children's kept values contain this transform's, so they have to be marked as well.
void Transform::DropKeptWorld() {
    worldKept = false;
    if (GameObject* o = gameObject())
        for (const auto& child : o->Children()) child->transform()->MarkWorldDirty();
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat3 a;
    Vec3 t;
    WorldAffine(a, t);
    glm::mat4 m(a);
    m[3] = glm::vec4(t, 1);
    return m;
}

Vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(localPosition());
    return localPosition();
}

void Transform::SetPosition(const Vec3& worldPosition) {
    if (Transform* p = parent())
        SetLocalPosition(p->InverseTransformPoint(worldPosition));
    else
        SetLocalPosition(worldPosition);
}

Quat Transform::rotation() const {
    Quat q = localRot;
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRot * q;
    return q;
}

void Transform::SetRotation(const Quat& worldRotation) {
    if (Transform* p = parent())
        localRot = glm::inverse(p->rotation()) * worldRotation;
    else
        localRot = worldRotation;
    MarkWorldDirty();
}

// Multiplies the scales per axis and ignores rotation, so it is only approximate for a turned
// child of an unevenly scaled parent. Under a parent scaled (2, 1, 1), a child turned 90 degrees
// about Z still reports 2 for x, although its x axis is not stretched.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScl;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScl;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    glm::mat3 a;
    Vec3 t;
    WorldAffine(a, t);
    return a * local + t;
}

// Inverts the world matrix, so each scale in the chain must be non-zero.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    glm::mat3 a;
    Vec3 t;
    WorldAffine(a, t);
    return glm::inverse(a) * (world - t);
}

Transform* Transform::parent() const {
    GameObject* o = gameObject();
    return o && o->parent() ? o->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    // A null parent matches both a root and a detached object; only the root is already in place.
    if (self->parentObject == target && (target || self->inWorld)) return;
    for (GameObject* a = target; a; a = a->parentObject)
        if (a == self) return;  // would make a cycle

    // The world pose has to be read now, since Attach changes the parent chain it is computed
    // from.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == self) {
                // Moving the pointer out first keeps the object alive when its slot is erased.
                owned = std::move(*it);
                list.erase(it);
                return;
            }
    };
    // A world's objects stay in it: routines, lists and physics belong to the world.
    World* world = self->owningWorld ? self->owningWorld : target ? target->owningWorld : nullptr;
    if (target && target->owningWorld && self->owningWorld && target->owningWorld != self->owningWorld) {
        Log::Error("Transform: an object cannot move into another world. (" + self->Path() + ")");
        return;
    }
    if (!world) world = &World::Current();
    if (self->parentObject)
        take(self->parentObject->children);
    else if (self->inWorld)
        take(const_cast<std::vector<std::unique_ptr<GameObject>>&>(world->Roots()));
    if (!owned) return;  // a detached object is put in the world through World::Attach
    // Attach appends, making this the last sibling, and refreshes activation, so lifecycle
    // callbacks can run before the world pose is restored below.
    world->Attach(std::move(owned), newParent);
    MarkWorldDirty();

    if (keepWorld) {
        SetRotation(wr);
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 is stored as 3; an axis where the parent
        // has 0 takes the world value undivided.
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
        SetPosition(wp);
    }
}

// Destroyed children count too until the world frees them.
int Transform::childCount() const {
    return int(gameObject()->children.size());
}

Transform* Transform::GetChild(int index) const {
    auto& c = gameObject()->children;
    if (index < 0 || index >= int(c.size())) return nullptr;
    return c[size_t(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    if (!self->parentObject && !self->owningWorld) return -1;
    const auto& list = self->parentObject ? self->parentObject->children : self->owningWorld->Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == self) return int(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    const int from = GetSiblingIndex();
    if (from < 0) return;
    auto& list = self->parentObject
                     ? self->parentObject->children
                     : const_cast<std::vector<std::unique_ptr<GameObject>>&>(self->owningWorld->Roots());
    // GetSiblingIndex found the object, so the list is not empty and the upper bound is at least
    // 0.
    index = std::clamp(index, 0, int(list.size()) - 1);
    auto owned = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // The object is already out of the list, so index is its final place: moving A to 2 in A, B, C
    // gives B, C, A.
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Follows names separated by slashes, taking the first living direct child that matches at each
// level without trying later ones of the same name. An empty path looks for a child with an empty
// name; it does not mean this transform.
Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = gameObject();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        const GameObject* next = nullptr;
        for (auto& c : cur->Children())
            if (c->IsAlive() && c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        start = end + 1;
    }
    return cur->transform();
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    // Left-handed look rotation: +Z towards the target.
    const Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(worldUp, f);
    // With the target straight along worldUp the cross product vanishes, so Z replaces it: for up
    // (0, 1, 0) this gives r = (-1, 0, 0).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

}  // namespace eng
