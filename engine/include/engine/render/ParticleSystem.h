#pragma once
#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/render/Texture.h"

namespace eng {

/// Space particles live in once emitted (scene files give the number).
enum class ParticleSimulationSpace { Local = 0, World = 1 };
/// Where new particles start and which way they fly (scene files give the number).
enum class ParticleShapeType { Sphere = 0, Cone = 1, Box = 2 };

/// A CPU particle effect: emits into a fixed-capacity pool and simulates in Update with scaled
/// time. Settings are grouped like the effect's modules ("main", "emission", "shape", ...).
class ParticleSystem : public Behaviour {
    DALGONA_COMPONENT(ParticleSystem, Behaviour)
  public:
    /// A live particle as the renderer reads it. Positions are in the system's local space or in
    /// world space, following `main.simulationSpace`.
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        Vec4 color{1};
        float size = 1;
        /// Degrees about the view axis.
        float rotation = 0;
        float age = 0;
        float lifetime = 1;
        Vec4 startColor{1};
        float startSize = 1;
    };

    /// Timing and the look of newly emitted particles.
    struct MainModule {
        /// Length of one emission cycle in seconds.
        float duration = 5.0f;
        bool looping = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Vec4 startColor{1, 1, 1, 1};
        float startRotation = 0.0f;
        /// Multiplies the world's gravity (9.81 down).
        float gravityModifier = 0.0f;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        /// Starts playing whenever the object becomes active.
        bool playOnAwake = true;
        /// Capacity of the particle pool; emission beyond it is dropped.
        int maxParticles = 1000;
        static void Describe(Fields<MainModule>& f) {
            f.Field("duration", &MainModule::duration)
                .Field("looping", &MainModule::looping)
                .Field("startLifetime", &MainModule::startLifetime)
                .Field("startSpeed", &MainModule::startSpeed)
                .Field("startSize", &MainModule::startSize)
                .Field("startColor", &MainModule::startColor)
                .Field("startRotation", &MainModule::startRotation)
                .Field("gravityModifier", &MainModule::gravityModifier)
                .Field("simulationSpace", &MainModule::simulationSpace)
                .Field("playOnAwake", &MainModule::playOnAwake)
                .Field("maxParticles", &MainModule::maxParticles);
        }
    };

    /// A number of particles emitted at once at a time into each cycle.
    struct Burst {
        float time = 0;
        int count = 10;
        static void Describe(Fields<Burst>& f) {
            f.Field("time", &Burst::time).Field("count", &Burst::count);
        }
    };

    /// How many particles are emitted.
    struct EmissionModule {
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
        static void Describe(Fields<EmissionModule>& f) {
            f.Field("rateOverTime", &EmissionModule::rateOverTime).Field("bursts", &EmissionModule::bursts);
        }
    };

    /// Where particles start, in the system's local space. A cone opens along +Z.
    struct ShapeModule {
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float radius = 1.0f;
        /// Half-angle of the cone in degrees.
        float angle = 25.0f;
        Vec3 boxSize{1, 1, 1};
        static void Describe(Fields<ShapeModule>& f) {
            f.Field("shapeType", &ShapeModule::shapeType)
                .Field("radius", &ShapeModule::radius)
                .Field("angle", &ShapeModule::angle)
                .Field("boxSize", &ShapeModule::boxSize);
        }
    };

    /// Tints particles from one colour to another over their life (multiplies the start colour).
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Vec4 startColor{1, 1, 1, 1};
        Vec4 endColor{1, 1, 1, 0};
        static void Describe(Fields<ColorOverLifetimeModule>& f) {
            f.Field("enabled", &ColorOverLifetimeModule::enabled)
                .Field("startColor", &ColorOverLifetimeModule::startColor)
                .Field("endColor", &ColorOverLifetimeModule::endColor);
        }
    };

    /// Scales particles over their life by a curve of normalized age (0 at birth, 1 at death).
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size = AnimationCurve::Linear(0, 1, 1, 0);
        static void Describe(Fields<SizeOverLifetimeModule>& f) {
            f.Field("enabled", &SizeOverLifetimeModule::enabled).Field("size", &SizeOverLifetimeModule::size);
        }
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    /// Particle image for the renderer (none: a soft round dot).
    std::shared_ptr<Texture> texture;
    /// Additive blending (glows, sparks) instead of alpha blending.
    bool additive = false;

    static void Describe(Fields<ParticleSystem>& f) {
        f.Field("main", &ParticleSystem::main)
            .Field("emission", &ParticleSystem::emission)
            .Field("shape", &ParticleSystem::shape)
            .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
            .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
            .Field("texture", &ParticleSystem::texture)
            .Field("additive", &ParticleSystem::additive);
    }

    /// Starts a new emission cycle (or resumes emitting after Stop); live particles stay.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle at once; the play state is unchanged.
    void Clear();
    /// Emits a number of particles now, ignoring rate and bursts.
    void Emit(int count);

    /// Playing: from Play until Stop, or until a non-looping cycle has ended and its particles died.
    bool isPlaying() const { return playing; }
    /// Still producing particles this cycle.
    bool isEmitting() const { return emitting; }
    /// Playing, or particles still alive (named apart from Object::IsAlive, which means not destroyed).
    bool IsPlayingOrAlive() const { return playing || count > 0; }
    int particleCount() const { return count; }
    /// The live particles, `particleCount()` of them.
    const Particle* particles() const { return pool.data(); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }
    /// A live particle's position in world space whatever the simulation space.
    Vec3 WorldPosition(const Particle& p) const;

    void Awake() override;
    /// Makes the system's room in the world's render registry.
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Advances the simulation by a step; Update calls it with the frame's scaled time.
    void Simulate(float dt);
    /// Sizes the particle store for maxParticles now, as the first activation or Play would, so
    /// that an effect shown for the first time in play makes nothing.
    void Prepare() { EnsureCapacity(); }

  private:
    void EnsureCapacity();
    void EmitOne();
    void EmitBurstsBetween(float from, float to, bool includeEnd);

    // Placement of the system for this step's emissions, computed once per step.
    Vec3 emitPosition{0};
    Quat emitRotation{1, 0, 0, 0};
    glm::mat4 emitMatrix{1};

    std::vector<Particle> pool;
    int count = 0;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0;
    float emitDebt = 0;
};

}  // namespace eng
