#pragma once
#include <cstddef>
#include <vector>

#include "engine/Object.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderList;

/// What a world draws: mesh renderers sign in when they join an object, particle systems while they
/// are enabled, and the cameras, lights and canvases come from the world's enabled lists. Once a
/// frame Extract turns them into a flat RenderList for the renderer, so drawing never walks the
/// scene. Handles, so a renderer freed without signing out reads empty and is dropped.
class RenderRegistry {
  public:
    /// A mesh renderer added to an object: drawn whenever it is enabled, its object active and given a
    /// mesh, until it is destroyed.
    void Add(MeshRenderer* renderer);
    /// A particle system from its OnEnable and OnDisable.
    void Add(ParticleSystem* system);
    void Remove(const ParticleSystem* system);
    /// A particle system joined an object: its place among the enabled ones is made now, so that
    /// enabling it later (a pooled effect taken in play) does not allocate.
    void Expect(const ParticleSystem* system);

    /// Number of signed-in mesh renderers (freed ones included until the next Extract).
    size_t rendererCount() const { return renderers.size(); }

    /// Fills `out` with this frame's items, views, lights, particles and UI of the current world at
    /// Screen's size, in the order the renderer draws them.
    void Extract(RenderList& out);

  private:
    void ExtractItems(RenderList& out);
    void ExtractViews(RenderList& out);
    void ExtractParticles(RenderList& out);
    void ExtractUi(RenderList& out);

    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<Ref<ParticleSystem>> systems;
    size_t systemsMade = 0;  // particle systems that joined an object of this world, ever
    // Reused every frame.
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
};

}  // namespace eng
