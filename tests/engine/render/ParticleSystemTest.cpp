/*
 * Drives a ParticleSystem inside a small test world and checks particle counts, positions and play
 * state after a known amount of simulated time. Settings are made before Play or Emit, then frames
 * are stepped and the result is read back, so the order of calls within a test matters. Time
 * advances at 60 frames to the second, which is what the frame counts and tolerances are worked
 * out from. The last test builds its system from scene JSON instead of the shared fixture.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestSupport.h"

using namespace eng;

namespace {

struct ParticleFixture : testsupport::WorldFixture {
    GameObject* object = GameObject::Create("Effect");
    ParticleSystem* ps = nullptr;

    // Added with playOnAwake off so each test configures the system before it plays.
    ParticleFixture() {
        // The unique_ptr owns the component until AddComponent takes it over; ps is a plain
        // pointer that does not own it.
        auto c = std::make_unique<ParticleSystem>();
        c->main.playOnAwake = false;
        // Longer than the time the tests simulate, so particles die only in tests that shorten it.
        // With the rate at 0, they come only from bursts or Emit until a test says otherwise.
        c->main.startLifetime = 100;
        c->emission.rateOverTime = 0;
        ps = static_cast<ParticleSystem*>(object->AddComponent(std::move(c)));
    }
};

TEST(ParticleSystem, RateOverTimeEmitsThatManyPerSecond) {
    ParticleFixture f;
    f.ps->emission.rateOverTime = 30;
    f.ps->Play();
    f.Seconds(2.0);
    EXPECT_NEAR(f.ps->particleCount(), 60, 1);
}

TEST(ParticleSystem, BurstsFireOncePerCycle) {
    ParticleFixture f;
    f.ps->main.duration = 1.0f;
    f.ps->emission.bursts = {{0.0f, 5}, {0.5f, 7}};
    f.ps->Play();
    // Running totals are frames 1, 29, 31, 59, 61 and 91. The 0.5 s burst is due around frame 30,
    // so the checks sit one frame either side of it (5, then 12), and likewise around the wrap at
    // 60 (12, then 17). Frame 91 adds the second cycle's 7 to make 24.
    struct Step {
        int frames;
        int expected;
    };
    // 60 frames make one cycle; the second cycle starts on frame 61.
    const Step steps[] = {{1, 5}, {28, 5}, {2, 12}, {28, 12}, {2, 17}, {30, 24}};
    int frame = 0;
    for (const Step& s : steps) {
        f.Frames(s.frames);
        frame += s.frames;
        EXPECT_EQ(f.ps->particleCount(), s.expected) << "after frame " << frame;
    }
}

TEST(ParticleSystem, CapacityCapsEmission) {
    ParticleFixture f;
    f.ps->main.maxParticles = 8;
    // The burst alone asks for 20, and ten frames at 100 per second ask for about 16 more, yet the
    // count must stop at 8.
    f.ps->emission.bursts = {{0.0f, 20}};
    f.ps->emission.rateOverTime = 100;
    f.ps->Play();
    f.Frames(10);
    EXPECT_EQ(f.ps->particleCount(), 8);
}

TEST(ParticleSystem, StopLetsLiveParticlesFinishAndClearEmptiesAtOnce) {
    ParticleFixture f;
    f.ps->main.startLifetime = 0.5f;
    f.ps->emission.rateOverTime = 50;
    f.ps->Play();
    // Shorter than the 0.5 s lifetime, so nothing has died yet.
    f.Seconds(0.3);
    const int alive = f.ps->particleCount();
    ASSERT_GT(alive, 0);
    f.ps->Stop();
    EXPECT_FALSE(f.ps->isPlaying());
    f.Frames(1);
    EXPECT_LE(f.ps->particleCount(), alive);  // nothing new, the old ones still fly
    EXPECT_GT(f.ps->particleCount(), 0);
    // Outlasts a full lifetime, so even a particle born just before Stop is gone.
    f.Seconds(0.6);
    EXPECT_EQ(f.ps->particleCount(), 0);

    f.ps->Play();
    f.Seconds(0.2);
    ASSERT_GT(f.ps->particleCount(), 0);
    f.ps->Clear();
    EXPECT_EQ(f.ps->particleCount(), 0);
    EXPECT_TRUE(f.ps->isPlaying());
}

TEST(ParticleSystem, OneShotStopsPlayingWhenItsParticlesAreGone) {
    ParticleFixture f;
    f.ps->main.looping = false;
    f.ps->main.duration = 0.25f;
    f.ps->main.startLifetime = 0.5f;
    f.ps->emission.bursts = {{0.0f, 3}};
    f.ps->Play();
    // Past the 0.25 s duration but short of the 0.5 s lifetime: emission has ended while the three
    // particles keep the system playing.
    f.Seconds(0.3);
    EXPECT_FALSE(f.ps->isEmitting());
    EXPECT_TRUE(f.ps->isPlaying());
    EXPECT_EQ(f.ps->particleCount(), 3);
    f.Seconds(0.5);
    EXPECT_EQ(f.ps->particleCount(), 0);
    EXPECT_FALSE(f.ps->isPlaying());
}

TEST(ParticleSystem, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        ParticleFixture f;
        f.ps->main.simulationSpace = space;
        f.ps->main.startSpeed = 0;
        f.ps->shape.shapeType = ParticleShapeType::Box;
        // With no extent and no speed the particle is born exactly at the emitter, so x differs
        // only through the later move.
        f.ps->shape.boxSize = Vec3(0);
        f.ps->Emit(1);
        f.object->transform()->SetPosition({5, 0, 0});
        f.Frames(1);
        const Vec3 p = f.ps->WorldPosition(f.ps->particles()[0]);
        EXPECT_FLOAT_EQ(p.x, space == ParticleSimulationSpace::Local ? 5.0f : 0.0f);
    }
}

TEST(ParticleSystem, GravityAndLifetimeModulesShapeEachParticle) {
    ParticleFixture f;
    f.ps->main.startSpeed = 0;
    f.ps->main.gravityModifier = 1;
    f.ps->main.startLifetime = 2;
    f.ps->main.startSize = 2;
    f.ps->colorOverLifetime.enabled = true;
    f.ps->colorOverLifetime.startColor = Vec4(1, 1, 1, 1);
    f.ps->colorOverLifetime.endColor = Vec4(0, 0, 0, 0);
    f.ps->sizeOverLifetime.enabled = true;  // default curve: 1 at birth to 0 at death
    f.ps->Emit(1);
    // Halfway through the 2 s life: one second of gravity, alpha halfway from 1 to 0, and size 2
    // times 0.5.
    f.Seconds(1.0);
    const ParticleSystem::Particle& p = f.ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
    EXPECT_NEAR(p.color.w, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 1.0f, 0.02f);
}

TEST(ParticleSystem, ModulesLoadFromSceneDataAndPlayOnAwakeRestartsOnReactivation) {
    testsupport::WorldFixture w;
    const Json scene =
        Json::parse(R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem",
        "main": {"maxParticles": 4, "startLifetime": 10, "playOnAwake": true},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 9}]},
        "shape": {"shapeType": 0, "radius": 0.5}, "additive": true}]}]})");
    std::string error;
    ASSERT_TRUE(SceneLoader::AddObjects(scene, "sparks", error)) << error;
    auto* ps = w.world.Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->additive);
    EXPECT_TRUE(ps->isPlaying());
    w.Frames(1);
    EXPECT_EQ(ps->particleCount(), 4);
    // A birth radius of 0.5 plus one frame of travel at 5 units per second.
    for (int i = 0; i < ps->particleCount(); ++i)
        EXPECT_LE(glm::length(ps->particles()[i].position), 0.5f + 5.0f / 60);

    // No frame runs after reactivation, so the old four are gone and the restarted burst has not
    // fired yet.
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
