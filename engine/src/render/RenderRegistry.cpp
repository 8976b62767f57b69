/*
 * Holds handles to mesh renderers and particle systems, and copies what can be drawn from the
 * current world into a flat RenderList. Extract clears the list, then gathers items, particles,
 * views with lights, and UI, in that order. The order matters at the end: the UI step looks canvas
 * cameras up in the camera array the view step has just filled, and uses the position there as the
 * view index. Destroyed objects are noticed through their handles, which read as null.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/FrameProfile.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

/// The object's first live component of exactly type T, else of a type derived from it. The exact
/// type first: a dynamic_cast that fails walks the whole class tree, and this runs for every drawn
/// object every frame.
template <class T>
T* FirstOf(const GameObject* o) {
    for (const auto& c : o->Components())
        if (c->IsAlive() && &c->GetType() == &T::StaticType()) return static_cast<T*>(c.get());
    for (const auto& c : o->Components())
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

/// The camera a camera-mode canvas is drawn with, or null when it is drawn as an overlay.
Camera* CanvasCamera(const Canvas* canvas) {
    if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    GameObject* o = canvas->worldCamera.Get();
    Camera* c = o ? o->GetComponent<Camera>() : nullptr;
    // A disabled or inactive camera counts as none, so its canvas falls back to an overlay.
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

/// An object's layer as a bit of a camera's culling mask (layers past 31 share the top bits, as
/// the physics queries read them).
uint32_t LayerBit(const GameObject& o) {
    // The mask keeps the shift below 32, past which it would be undefined; layer 33 gives 33 & 31
    // = 1, the same bit as layer 1.
    return 1u << (unsigned(o.layer) & 31u);
}

// The item shares ownership of the mesh but only borrows the material by raw pointer, so the
// material must live until the list has been used.
void Fill(RenderItem& item, const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh,
          const glm::mat3& linear, const glm::vec3& translation) {
    item.mesh = mesh;
    item.material = renderer.material ? renderer.material.get() : &DefaultMaterial();
    RenderInstance& in = item.instance;
    in.model = glm::mat4(linear);
    in.model[3] = glm::vec4(translation, 1);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
    // (2, 1, 1) multiplies them by (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    for (int c = 0; c < 3; ++c) in.normal[c] = glm::vec4(normalMatrix[c], 0);
    const Material& m = *item.material;
    const glm::vec4& tint = renderer.tint;
    // Colours are made linear before they are multiplied, while alpha is multiplied as it stands:
    // 0.5 times 0.5 gives 0.25.
    in.baseColor =
        glm::vec4(SrgbToLinear(glm::vec3(m.color)) * SrgbToLinear(glm::vec3(tint)), m.color.w * tint.w);
    // A negative determinant means the transform flips triangle winding: scale (-1, 1, 1) gives
    // -1, while (-1, -1, 1) gives 1 and is a plain rotation. GlBatcher::Draw picks the front face
    // from this.
    item.mirrored = glm::determinant(linear) < 0;
    // A tint less than opaque blends the surface (an object fading out): it keeps its shadow while
    // it is more there than not.
    const bool fading = tint.w < 1.0f;
    // A tint alpha of 0.5 still casts a shadow, 0.49 does not. Only the tint counts here, not the
    // material's own alpha.
    item.castShadows = renderer.castShadows && !(fading && tint.w < 0.5f);
    item.receiveShadows = renderer.receiveShadows;
    item.transparent = item.material->transparent || fading;
}

}  // namespace

// Appends without looking for duplicates, so add each renderer once: a second entry would emit its
// item twice.
void RenderRegistry::Add(MeshRenderer* renderer) {
    renderers.push_back(renderer);
}

void RenderRegistry::Add(ParticleSystem* system) {
    // Removing first means a system added twice still has one entry, now at the end.
    Remove(system);
    systems.push_back(system);
}

void RenderRegistry::Expect(const ParticleSystem*) {
    // Doubling, as push_back would, keeps a world that keeps making effects linear.
    ++systemsMade;
    // With capacity 4, the fifth system reserves max(5, 8) = 8 places, so the Add calls that
    // follow need not reallocate.
    if (systems.capacity() < systemsMade) systems.reserve(std::max(systemsMade, 2 * systems.capacity()));
}

void RenderRegistry::Remove(const ParticleSystem* system) {
    // Handles whose system is already gone are swept out on the same pass.
    std::erase_if(systems, [system](const Ref<ParticleSystem>& r) { return !r || r.Get() == system; });
}

void RenderRegistry::Extract(RenderList& out) {
    const FrameProfile::Scope phase(FramePhase::Extract);
    // Cleared before the world check, so without a world the caller gets an empty list and not the
    // last frame's.
    out.Clear();
    if (!World::HasCurrent()) return;
    ExtractItems(out);
    ExtractParticles(out);
    ExtractViews(out);
    ExtractUi(out);
    out.environment = {RenderSettings::ambientLight, RenderSettings::fog, RenderSettings::fogColor,
                       RenderSettings::fogDensity};
}

void RenderRegistry::ExtractItems(RenderList& out) {
    // Compacts the handles in place while extracting. With A, a destroyed B and C, C moves to slot
    // 1, kept ends at 2 and the resize drops the tail; the order of the survivors is unchanged.
    size_t kept = 0;
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i].Get();
        if (!r) continue;  // destroyed: its handle goes
        renderers[kept++] = renderers[i];
        const GameObject* o = r->gameObject();
        // A disabled renderer or inactive object is skipped only after its handle was kept, so it
        // is drawn again once enabled.
        if (!r->enabled || !o || !o->activeInHierarchy()) continue;
        // An object shows its first renderer's material on its first filter's mesh.
        if (FirstOf<MeshRenderer>(o) != r) continue;
        const MeshFilter* filter = FirstOf<MeshFilter>(o);
        if (!filter || !filter->mesh) continue;
        glm::mat3 linear;
        glm::vec3 translation;
        o->transform()->CachedWorldAffine(linear, translation);
        RenderItem& item = out.items.emplace_back();
        Fill(item, *r, filter->mesh, linear, translation);
        item.layerBit = LayerBit(*o);
    }
    renderers.resize(kept);
}

void RenderRegistry::ExtractParticles(RenderList& out) {
    for (const Ref<ParticleSystem>& ref : systems) {
        const ParticleSystem* ps = ref.Get();
        if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() <= 0) continue;
        RenderParticleSystem& s = out.particleSystems.emplace_back();
        s.texture = ps->texture.get();
        s.additive = ps->additive;
        s.position = ps->transform()->position();
        s.layerBit = LayerBit(*ps->gameObject());
        // All systems share one particle array, each owning a slice of it: if the first has 10
        // particles, the second starts at 10. Its own particles must therefore be pushed before
        // the next system begins.
        s.firstParticle = uint32_t(out.particles.size());
        s.particleCount = uint32_t(ps->particleCount());
        const ParticleSystem::Particle* particles = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const ParticleSystem::Particle& p = particles[i];
            out.particles.push_back({ps->WorldPosition(p), p.size, p.rotation, p.color});
        }
    }
}

// Makes one view per camera in the order of the cameras member, so an index into one is an index
// into the other; ExtractUi relies on this.
void RenderRegistry::ExtractViews(RenderList& out) {
    Camera::allCameras(cameras);
    const Camera* main = Camera::main();
    for (const Camera* c : cameras) {
        // Taken before the view is added, so the size is the index it will get. If the main camera
        // is not among those listed, mainView stays at the -1 set by Clear.
        if (c == main) out.mainView = int(out.views.size());
        RenderView& v = out.views.emplace_back();
        const Transform* t = c->transform();
        v.pixelRect = c->pixelRect();
        v.clearFlags = c->clearFlags;
        v.backgroundColor = c->backgroundColor;
        v.projection = c->projectionMatrix();
        v.view = c->worldToCameraMatrix();
        v.eye = t->position();
        v.rotation = t->rotation();
        v.forward = t->forward();
        v.nearClip = c->nearClipPlane;
        v.farClip = c->farClipPlane;
        v.fieldOfView = c->fieldOfView;
        v.orthographic = c->orthographic;
        v.orthographicSize = c->orthographicSize;
        v.cullingMask = uint32_t(c->cullingMask);
    }
    Light::activeLights(lights);
    for (const Light* l : lights)
        out.lights.push_back(
            {l->type, l->transform()->rotation(), l->color, l->intensity, l->shadows, l->shadowStrength});
}

void RenderRegistry::ExtractUi(RenderList& out) {
    const FrameProfile::Scope phase(FramePhase::Ui);
    out.ui.Collect();
    for (const UiDrawBatch& b : out.ui.batches) {
        // Added before the early exits, so every batch has a target at its own index; an overlay's
        // target simply keeps its default values.
        RenderUiTarget& target = out.uiTargets.emplace_back();
        const Camera* camera = CanvasCamera(b.canvas);
        if (!camera) continue;
        const auto it = std::find(cameras.begin(), cameras.end(), camera);
        // A camera that has no view this frame cannot be drawn with, so its canvas keeps the
        // default target as well.
        if (it == cameras.end()) continue;
        target.view = int(it - cameras.begin());
        target.planeDistance = b.canvas->planeDistance;
    }
}

}  // namespace eng
