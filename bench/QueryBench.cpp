// Polling scene queries: a field of 100 collision detectors and 100 raycasters stepping every frame
// (heap allocations per frame), and the cost of one detector or raycaster query next to the bare
// Bullet query of the same shape, measured in the same run on the same world.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocCounter.h"
#include "FrameStep.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "framework/scene/CollisionDetector.h"
#include "framework/scene/Raycaster.h"

namespace {

using bench::kStep;
constexpr int kSide = 10;    // a 10 x 10 field of cells, one unit apart
constexpr int kResults = 5;  // result capacity of every detector and raycaster
constexpr int kFieldLayer = 3;

// Per cell: a box on the ground and a ball on layer kFieldLayer, a box detector around the ball and a
// raycaster above it casting down. Every query finds something, as in play.
struct QueryField {
    eng::World world;
    eng::World::Scope current{world};
    std::vector<fw::CollisionDetector*> detectors;
    std::vector<fw::Raycaster*> raycasters;

    QueryField() {
        for (int i = 0; i < kSide * kSide; ++i) {
            const eng::Vec3 at(float(i % kSide), 0, float(i / kSide));
            eng::GameObject* ground = eng::GameObject::Create("Ground" + std::to_string(i));
            ground->layer = kFieldLayer;
            ground->transform()->SetPosition(at + eng::Vec3(0, -0.25f, 0));
            ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(0.9f, 0.5f, 0.9f));
            eng::GameObject* ball = eng::GameObject::Create("Ball" + std::to_string(i));
            ball->layer = kFieldLayer;
            ball->transform()->SetPosition(at + eng::Vec3(0, 0.3f, 0));
            ball->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);

            eng::GameObject* zone = eng::GameObject::Create("Zone" + std::to_string(i));
            zone->SetActive(false);
            zone->transform()->SetPosition(at + eng::Vec3(0, 0.3f, 0));
            auto* d = zone->AddComponent<fw::CollisionDetector>();
            d->size = eng::Vec3(0.6f);
            d->layerMask = 1 << kFieldLayer;
            d->resultLength = kResults;
            d->OnDetectCollision += [](eng::GameObject*) {};
            zone->SetActive(true);
            detectors.push_back(d);

            eng::GameObject* eye = eng::GameObject::Create("Eye" + std::to_string(i));
            eye->SetActive(false);
            eye->transform()->SetPosition(at + eng::Vec3(0.3f, 1, 0.3f));
            auto* r = eye->AddComponent<fw::Raycaster>();
            r->length = 2;
            r->mask = 1 << kFieldLayer;
            r->resultSize = kResults;
            eye->SetActive(true);
            raycasters.push_back(r);
        }
        for (int i = 0; i < 60; ++i) world.Step(kStep);  // buffers and caches reach their size
    }
    btDiscreteDynamicsWorld& Dynamics() { return eng::PhysicsWorld::Current()->Dynamics(); }
};

void BM_QueryFieldFrame(benchmark::State& state) {
    QueryField field;
    const size_t before = bench::Allocations();
    for (auto _ : state) field.world.Step(kStep);
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(state.iterations());
    state.counters["queries_per_frame"] = double(field.detectors.size() + field.raycasters.size());
}
BENCHMARK(BM_QueryFieldFrame)->Unit(benchmark::kMicrosecond);

// One detector's frame work (its box query and its events) over every detector of the field.
void BM_DetectorQuery(benchmark::State& state) {
    QueryField field;
    size_t found = 0;
    for (auto _ : state)
        for (fw::CollisionDetector* d : field.detectors) {
            d->Update();
            found += d->DetectedCollision();
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(field.detectors.size()));
}
BENCHMARK(BM_DetectorQuery)->Unit(benchmark::kMicrosecond);

// Bullet's own overlap test of the same box against the same world: a query object and contactTest.
struct BareContacts final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* found[kResults] = {};
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        const btCollisionObject* o = other->getCollisionObject();
        for (int i = 0; i < count; ++i)
            if (found[i] == o) return 0;
        if (count < kResults) found[count++] = o;
        return 0;
    }
};

void BM_BareBulletBoxQuery(benchmark::State& state) {
    QueryField field;
    btBoxShape box(btVector3(0.3f, 0.3f, 0.3f));
    box.setMargin(0);
    btCollisionObject query;
    query.setCollisionShape(&box);
    std::vector<btTransform> poses;
    for (fw::CollisionDetector* d : field.detectors) {
        const eng::Vec3 p = d->transform()->position();
        poses.emplace_back(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }
    size_t found = 0;
    for (auto _ : state)
        for (const btTransform& pose : poses) {
            query.setWorldTransform(pose);
            BareContacts cb;
            field.Dynamics().contactTest(&query, cb);
            found += cb.count > 0;
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(poses.size()));
}
BENCHMARK(BM_BareBulletBoxQuery)->Unit(benchmark::kMicrosecond);

// One raycaster's cast over every raycaster of the field.
void BM_RaycasterQuery(benchmark::State& state) {
    QueryField field;
    size_t hits = 0;
    for (auto _ : state)
        for (fw::Raycaster* r : field.raycasters) hits += r->Cast();
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(field.raycasters.size()));
}
BENCHMARK(BM_RaycasterQuery)->Unit(benchmark::kMicrosecond);

// Bullet's own ray test of the same rays, keeping every hit up to the same capacity.
struct BareHits final : btCollisionWorld::RayResultCallback {
    btScalar fractions[kResults] = {};
    int count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (count < kResults) fractions[count++] = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return count >= kResults ? btScalar(0) : m_closestHitFraction;
    }
};

void BM_BareBulletRayQuery(benchmark::State& state) {
    QueryField field;
    std::vector<btVector3> from, to;
    for (fw::Raycaster* r : field.raycasters) {
        const eng::Vec3 p = r->transform()->position();
        from.emplace_back(p.x, p.y, p.z);
        to.emplace_back(p.x, p.y - r->length, p.z);
    }
    size_t hits = 0;
    for (auto _ : state)
        for (size_t i = 0; i < from.size(); ++i) {
            BareHits cb;
            field.Dynamics().rayTest(from[i], to[i], cb);
            hits += cb.count > 0;
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_BareBulletRayQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
