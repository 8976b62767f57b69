/*
 * Answers box and sphere overlap tests and raycasts against the current PhysicsWorld, writing
 * results into storage the caller owns. An overlap walks the world's collision objects, rejects by
 * bounding box, then tests the remaining shapes exactly. A raycast goes through Bullet's rayTest,
 * whose callback turns a reported shape back into its Collider. Both paths need a shape's user
 * pointer to hold its Collider, and both drop colliders that OnLayers refuses. With no current
 * world a query returns 0 or false.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "BulletConvert.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

bool OnLayers(const Collider* c, int layerMask) {
    const GameObject* o = c->gameObject();
    // Bit n of the mask admits layer n, so layer 3 needs a mask containing 8. The & 31 keeps the
    // shift below 32, so layer 33 tests the same bit as layer 1.
    return o && c->IsAlive() && (unsigned(layerMask) & (1u << (unsigned(o->layer) & 31u))) != 0;
}

// Bullet pads shapes with a margin; two shapes touch when their cores come closer than both margins.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    // Distance returns false when it finds no gap between the cores, which counts as overlap.
    // Otherwise r.distance is that gap: a sphere of radius 0.5 has its centre as core and its
    // radius as margin, so against a zero-margin box a gap of 0.4 overlaps and 0.5 does not.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
    return r.distance < a->getMargin() + b->getMargin();
}

// Tests the query against one triangle of a concave shape at a time. The callback has no way to
// stop Bullet's walk, so once hit is set the remaining calls return at once.
struct TriangleOverlap final : btTriangleCallback {
    const btConvexShape* query;
    btTransform queryInShape;
    bool hit = false;
    void processTriangle(btVector3* tri, int, int) override {
        if (hit) return;
        btTriangleShape t(tri[0], tri[1], tri[2]);
        t.setMargin(0);
        hit = ConvexOverlap(query, queryInShape, &t, btTransform::getIdentity());
    }
};

bool ShapeOverlap(const btCollisionShape* shape, const btTransform& t, const btConvexShape* query,
                  const btTransform& queryT) {
    if (shape->isConvex()) return ConvexOverlap(static_cast<const btConvexShape*>(shape), t, query, queryT);
    // A shape that is neither convex nor concave, such as a compound nested in a compound, never
    // matches.
    if (!shape->isConcave()) return false;
    TriangleOverlap cb;
    cb.query = query;
    // Triangles arrive in the shape's own space, so the query is moved there once. The bounds
    // passed to processAllTriangles must be in that space too.
    cb.queryInShape = t.inverse() * queryT;
    btVector3 lo, hi;
    query->getAabb(cb.queryInShape, lo, hi);
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&cb, lo, hi);
    return cb.hit;
}

// Several child shapes may point to one Collider; this scan keeps it from filling more than one
// result slot.
bool Listed(Collider* c, Collider** results, int count) {
    for (int i = 0; i < count; ++i)
        if (results[i] == c) return true;
    return false;
}

int Overlap(const btConvexShape& query, const btTransform& queryT, Collider** results, int capacity,
            int layerMask) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics || !results || capacity <= 0) return 0;
    btVector3 qlo, qhi;
    query.getAabb(queryT, qlo, qhi);
    int count = 0;
    const btCollisionObjectArray& objects = physics->Dynamics().getCollisionObjectArray();
    // Results follow the order of the world's object array, not distance, so a full buffer keeps
    // the first matches found.
    for (int i = 0; i < objects.size() && count < capacity; ++i) {
        const btCollisionObject* obj = objects[i];
        const btCollisionShape* shape = obj->getCollisionShape();
        btVector3 lo, hi;
        shape->getAabb(obj->getWorldTransform(), lo, hi);
        if (!TestAabbAgainstAabb2(lo, hi, qlo, qhi)) continue;
        const int children =
            shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
        for (int k = 0; k < children && count < capacity; ++k) {
            const btCollisionShape* part = shape;
            btTransform t = obj->getWorldTransform();
            if (shape->isCompound()) {
                auto* compound = static_cast<const btCompoundShape*>(shape);
                part = compound->getChildShape(k);
                t = t * compound->getChildTransform(k);
            }
            auto* c = static_cast<Collider*>(part->getUserPointer());
            if (!c || !OnLayers(c, layerMask) || Listed(c, results, count)) continue;
            if (ShapeOverlap(part, t, &query, queryT)) results[count++] = c;
        }
    }
    return count;
}

Collider* HitCollider(const btCollisionWorld::LocalRayResult& r) {
    const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // A missing or out-of-range child index gives null, which both ray callbacks treat as no
        // hit.
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(child);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    float length;
    int layerMask;
    RayQuery(const Vec3& origin, const Vec3& dir, float maxDistance, int mask)
        : from(ToBt(origin)), to(ToBt(origin + dir * maxDistance)), length(maxDistance), layerMask(mask) {
        // Opening Bullet's own group and mask leaves the choice to OnLayers, which sees the
        // individual collider.
        m_collisionFilterGroup = int(btBroadphaseProxy::AllFilter);
        m_collisionFilterMask = int(btBroadphaseProxy::AllFilter);
    }
    void Fill(RaycastHit& hit, Collider* c, const btCollisionWorld::LocalRayResult& r,
              bool normalInWorld) const {
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
        hit.normal = glm::normalize(ToGlm(n));
        // The fraction runs from 0 at from to 1 at to, so with length 20 a fraction of 0.25 is a
        // distance of 5. This holds because dir has unit length.
        hit.distance = r.m_hitFraction * length;
        hit.collider = c;
    }
};

// Stores hits in the order Bullet reports them, unsorted and without removing repeats of a
// collider. Returning the unchanged fraction keeps the ray at full length, so farther hits still
// arrive.
struct AllHits final : RayQuery {
    RaycastHit* results;
    int capacity, count = 0;
    AllHits(const Vec3& o, const Vec3& d, float len, int mask, RaycastHit* out, int cap)
        : RayQuery(o, d, len, mask), results(out), capacity(cap) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = HitCollider(r);
        if (!c || !OnLayers(c, layerMask) || count >= capacity) return m_closestHitFraction;
        Fill(results[count++], c, r, normalInWorld);
        m_collisionObject = r.m_collisionObject;
        return count >= capacity ? btScalar(0) : m_closestHitFraction;  // 0 ends the search once full
    }
};

struct NearestHit final : RayQuery {
    RaycastHit* hit;
    bool found = false;
    NearestHit(const Vec3& o, const Vec3& d, float len, int mask, RaycastHit* out)
        : RayQuery(o, d, len, mask), hit(out) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = HitCollider(r);
        // A refused collider leaves the fraction alone, so the ray is not shortened and something
        // behind it can still be found. Accepted hits at 0.6 and then 0.3 leave 0.3, and a later
        // 0.5 is rejected.
        if (!c || !OnLayers(c, layerMask) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found = true;
        if (hit) Fill(*hit, c, r, normalInWorld);
        return r.m_hitFraction;
    }
};

bool RayDirection(const Vec3& direction, float& maxDistance, Vec3& dir) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails along with zero and negative values.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    dir = direction / len;
    maxDistance = std::min(maxDistance, 1e6f);  // Bullet's ray needs a finite end
    return true;
}

}  // namespace

int Physics::OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents, Collider** results, int capacity,
                                const Quat& orientation, int layerMask) {
    btBoxShape box(ToBt(glm::abs(halfExtents)));
    // With no margin the box keeps sharp corners, and only the other shape's margin widens the
    // test.
    box.setMargin(0);
    return Overlap(box, ToBt(center, orientation), results, capacity, layerMask);
}

int Physics::OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results, int capacity,
                                   int layerMask) {
    btSphereShape sphere(std::abs(radius));
    return Overlap(sphere, ToBt(center, Quat(1, 0, 0, 0)), results, capacity, layerMask);
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int capacity,
                             float maxDistance, int layerMask) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    Vec3 dir;
    if (!physics || !results || capacity <= 0 || !RayDirection(direction, maxDistance, dir)) return 0;
    AllHits cb(origin, dir, maxDistance, layerMask, results, capacity);
    physics->Dynamics().rayTest(cb.from, cb.to, cb);
    return cb.count;
}

// Writes hit only when a collider is accepted; on false the caller's value is unchanged.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    Vec3 dir;
    if (!physics || !RayDirection(direction, maxDistance, dir)) return false;
    NearestHit cb(origin, dir, maxDistance, layerMask, &hit);
    physics->Dynamics().rayTest(cb.from, cb.to, cb);
    return cb.found;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    Vec3 dir;
    if (!physics || !RayDirection(direction, maxDistance, dir)) return false;
    NearestHit cb(origin, dir, maxDistance, layerMask, nullptr);
    physics->Dynamics().rayTest(cb.from, cb.to, cb);
    return cb.found;
}

}  // namespace eng
