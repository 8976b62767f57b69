/*
 * Turns the particle systems a camera can see into camera-facing quads and draws them in one
 * buffer upload. Draw orders the systems far to near, and AddSystem appends each one's vertices
 * and indices, grouping them into runs that share a texture and blend mode. The runs are then
 * drawn in the order they were added, since blending needs the far ones first.
 */
#include "engine/render/gl/GlParticlePass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace eng {

void GlParticlePass::Draw(const RenderView& view, const RenderList& list, const GlSpriteProgram& sprites,
                          GlTextureCache& textures, GlFrameStats& stats) {
    if (list.particleSystems.empty()) return;
    systemsByDepth.clear();
    for (uint32_t i = 0; i < list.particleSystems.size(); ++i) {
        const RenderParticleSystem& ps = list.particleSystems[i];
        if (ps.layerBit & view.cullingMask)
            systemsByDepth.push_back({glm::dot(ps.position - view.eye, view.forward), i});
    }
    std::sort(systemsByDepth.begin(), systemsByDepth.end(),
              [](const Ordered& a, const Ordered& b) { return a.key > b.key; });

    vertices.clear();
    indices.clear();
    runs.clear();
    for (const Ordered& s : systemsByDepth)
        AddSystem(list, list.particleSystems[s.index], view, textures, stats);
    // Every particle may have been skipped, and then neither the buffer nor the GL state is
    // touched.
    if (indices.empty()) return;
    buffer.Upload(vertices.data(), vertices.size(), indices.data(), indices.size());
    sprites.Use();
    sprites.SetMatrix(view.projection * view.view);
    glEnable(GL_DEPTH_TEST);
    // Particles are still tested against the scene's depth but write none, so one quad cannot cut
    // a hole in another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0 + GlSpriteProgram::kAlbedoUnit);
    for (const Run& run : runs) {
        // AddSystem opens a run before it knows whether any particle survives, so a run can be
        // empty.
        if (!run.indexCount) continue;
        // Additive runs leave the target's alpha as it was; blended ones add their coverage to it.
        if (run.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        sprites.BindTexture(run.texture, run.filtered);
        // With an index buffer bound, the pointer is a byte offset: first index 12 starts at byte
        // 48.
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(run.firstIndex) * sizeof(uint32_t)));
    }
}

void GlParticlePass::AddSystem(const RenderList& list, const RenderParticleSystem& ps, const RenderView& view,
                               GlTextureCache& textures, GlFrameStats& stats) {
    const glm::quat rotation = view.rotation;
    const glm::vec3 eye = view.eye;
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0),
                    forward = rotation * glm::vec3(0, 0, 1);
    const GLuint texture = textures.Get(ps.texture, textures.softDot());
    const bool filtered = !ps.texture || ps.texture->filter;
    const RenderParticle* particles = list.particles.data() + ps.firstParticle;
    particleOrder.clear();
    for (uint32_t i = 0; i < ps.particleCount; ++i)
        particleOrder.push_back({glm::dot(particles[i].position - eye, forward), i});
    // Additive light does not care about order; blended smoke does.
    if (!ps.additive)
        std::sort(particleOrder.begin(), particleOrder.end(),
                  [](const Ordered& a, const Ordered& b) { return a.key > b.key; });
    // Only neighbouring systems can share a run; joining distant ones would break the far-to-near
    // order.
    if (runs.empty() || runs.back().texture != texture || runs.back().additive != ps.additive)
        runs.push_back({texture, filtered, ps.additive, uint32_t(indices.size()), 0});
    for (const Ordered& o : particleOrder) {
        const RenderParticle& p = particles[o.index];
        // Skips particles level with or behind the eye. Additive systems are unsorted, so the loop
        // cannot stop at the first.
        if (o.key <= 0 || p.size <= 0) continue;
        const glm::vec3 c = p.position;
        const float half = 0.5f * p.size;
        const float a = glm::radians(p.rotation), cs = std::cos(a), sn = std::sin(a);
        // The quad turns within the view plane: at 90 degrees r points along up and u along minus
        // right.
        const glm::vec3 r = (cs * right + sn * up) * half, u = (cs * up - sn * right) * half;
        const Color32 colour = ToColor32(p.color);
        const uint32_t base = uint32_t(vertices.size());
        vertices.push_back({c - r + u, colour, {0, 0}});
        vertices.push_back({c + r + u, colour, {1, 0}});
        vertices.push_back({c + r - u, colour, {1, 1}});
        vertices.push_back({c - r - u, colour, {0, 1}});
        // Two triangles share four vertices; a second particle has base 4 and adds 4, 5, 6, 4, 6,
        // 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        runs.back().indexCount += 6;
        ++stats.particles;
    }
    ++stats.particleSystems;
}

}  // namespace eng
