/*
 * Simulates a pool of particles and keeps the component registered for drawing while enabled. Live
 * particles fill the first count slots of the pool: EmitOne appends there, and Simulate moves the
 * last one into an expired one's slot. Each Update ages and moves the existing particles first and
 * emits afterwards, so new ones start at age zero. EmitOne reads the cached emitter pose, which
 * Emit and Simulate must refresh before they call it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Awake() {
    EnsureCapacity();
}

void ParticleSystem::OnAttached() {
    if (World::HasCurrent()) World::Current().Renderables().Expect(this);
}

void ParticleSystem::OnDisable() {
    if (World::HasCurrent()) World::Current().Renderables().Remove(this);
}

void ParticleSystem::OnEnable() {
    if (World::HasCurrent()) World::Current().Renderables().Add(this);
    // A pooled or re-shown effect plays from its beginning each time it appears.
    if (main.playOnAwake) {
        Clear();
        // Play returns early while both flags are set, so they are cleared to make it restart the
        // cycle.
        playing = emitting = false;
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::EnsureCapacity() {
    const size_t capacity = size_t(std::max(main.maxParticles, 0));
    if (pool.size() != capacity) {
        pool.resize(capacity);
        // Shrinking drops the particles past the new capacity, and count must follow or later
        // loops would index beyond the pool.
        count = std::min(count, int(capacity));
    }
}

void ParticleSystem::Play() {
    // A call during emission changes nothing. Once a one-shot has finished emitting, Play starts a
    // new cycle and keeps the particles still alive.
    if (playing && emitting) return;
    EnsureCapacity();
    playing = emitting = true;
    cycleTime = 0;
    emitDebt = 0;
}

// Ends emission at once but leaves the live particles, which Simulate goes on moving until they
// expire.
void ParticleSystem::Stop() {
    playing = false;
    emitting = false;
}

void ParticleSystem::Clear() {
    count = 0;
}

// Works on a stopped system too, since Simulate runs as long as count is above zero.
void ParticleSystem::Emit(int n) {
    EnsureCapacity();
    const Transform* t = transform();
    emitPosition = t->position();
    emitRotation = t->rotation();
    emitMatrix = t->localToWorldMatrix();
    for (int i = 0; i < n; ++i) EmitOne();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
    // A full pool drops the new particle instead of replacing an old one.
    if (count >= int(pool.size())) return;
    Vec3 position(0), direction(0, 0, 1);
    switch (shape.shapeType) {
        case ParticleShapeType::Sphere: {
            const Vec3 p = Random::insideUnitSphere();
            position = p * shape.radius;
            const float len = glm::length(p);
            if (len > 1e-5f) {
                direction = p / len;
            } else {
                // The point is too near the centre to give a direction, so a second one supplies
                // it, with up as the last resort.
                const Vec3 q = Random::insideUnitSphere();
                direction = glm::length(q) > 1e-5f ? glm::normalize(q) : Vec3(0, 1, 0);
            }
            break;
        }
        case ParticleShapeType::Cone: {
            // A point on the base disc; its direction leans out in proportion to its distance from
            // the axis, so the rim flies along the cone's wall.
            const float a = Random::Range(0.0f, 6.2831853f);
            // The square root spreads the points evenly over the disc's area; a plain random
            // radius would crowd them at the centre.
            const float r = std::sqrt(Random::value());
            const Vec2 disc(std::cos(a) * r, std::sin(a) * r);
            position = Vec3(disc * shape.radius, 0);
            // The limit of 89 keeps the tangent finite. At 45 degrees spread is 1, so a rim point
            // leaves at 45 degrees and one halfway out at about 27.
            const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
            direction = glm::normalize(Vec3(disc * spread, 1));
            break;
        }
        case ParticleShapeType::Box:
            position =
                Vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) *
                shape.boxSize;
            direction = Vec3(0, 0, 1);
            break;
    }
    Particle& p = pool[size_t(count++)];
    p = Particle{};
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = Vec3(emitMatrix * Vec4(position, 1));
        // The position takes the whole matrix but the velocity only the rotation, so the emitter's
        // scale does not alter the launch speed.
        p.velocity = emitRotation * direction * main.startSpeed;
    } else {
        p.position = position;
        p.velocity = direction * main.startSpeed;
    }
    // The lower limit keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(main.startLifetime, 1e-4f);
    p.startColor = main.startColor;
    p.startSize = main.startSize;
    p.rotation = main.startRotation;
    p.color = colorOverLifetime.enabled ? main.startColor * colorOverLifetime.startColor : main.startColor;
    p.size = sizeOverLifetime.enabled ? main.startSize * sizeOverLifetime.size.Evaluate(0) : main.startSize;
}

void ParticleSystem::EmitBurstsBetween(float from, float to, bool includeEnd) {
    // The range leaves out its end, so a burst on the border of two steps fires once, in the later
    // step. includeEnd is for a one-shot's last step, which has no later one.
    for (const Burst& b : emission.bursts)
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to)))
            for (int i = 0; i < b.count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0 || (!playing && count == 0)) return;
    EnsureCapacity();
    const Transform* t = transform();
    emitPosition = t->position();
    emitRotation = t->rotation();

    Vec3 gravity(0, -kGravity * main.gravityModifier, 0);
    // Local particles are turned by the emitter's rotation when placed in the world, so gravity is
    // turned back first to keep pulling down there.
    if (main.simulationSpace == ParticleSimulationSpace::Local)
        gravity = glm::inverse(emitRotation) * gravity;
    for (int i = 0; i < count;) {
        Particle& p = pool[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool[size_t(--count)];  // order does not matter to the renderer; keeps the pool dense
            // i stays put, so the particle just moved into this slot is aged in this step too.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        p.color = colorOverLifetime.enabled ? p.startColor * glm::mix(colorOverLifetime.startColor,
                                                                      colorOverLifetime.endColor, life)
                                            : p.startColor;
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(life) : p.startSize;
        ++i;
    }

    if (emitting) {
        emitMatrix = t->localToWorldMatrix();
        const float duration = std::max(main.duration, 1e-3f);
        // Fractions carry over between steps: at 10 per second and a dt of 0.05 each step adds
        // 0.5, so one particle appears every second step.
        emitDebt += std::max(emission.rateOverTime, 0.0f) * dt;
        const int n = int(emitDebt);
        emitDebt -= float(n);
        for (int i = 0; i < n; ++i) EmitOne();

        float end = cycleTime + dt;
        if (end < duration) {
            EmitBurstsBetween(cycleTime, end, false);
            cycleTime = end;
        } else if (main.looping) {
            // With duration 1, cycleTime 0.9 and dt 0.3, the bursts from 0.9 up to 1 fire, then
            // those from 0 up to 0.2, and the next step goes on from 0.2.
            EmitBurstsBetween(cycleTime, duration, false);
            end = std::fmod(end - duration, duration);
            EmitBurstsBetween(0, end, false);
            cycleTime = end;
        } else {
            EmitBurstsBetween(cycleTime, duration, true);
            cycleTime = duration;
            emitting = false;
        }
    }
    // A finished one-shot stops playing once its last particle is gone.
    if (playing && !emitting && count == 0) playing = false;
}

}  // namespace eng
