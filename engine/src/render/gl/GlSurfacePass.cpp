/*
 * Draws the scene's meshes for one view, opaque ones first and then transparent ones blended over
 * them. Draw culls the items, picks a shader variant for each and has the batcher group and upload
 * them; DrawBatches then walks the batches, sending program and material state only when it
 * changes. Shader variants are built on first use, and the batches of one that fails are skipped.
 * The sorted lists and batches are members, refilled by every Draw.
 */
#include "engine/render/gl/GlSurfacePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "GlFrustum.h"
#include "GlShaderSources.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/gl/GlSpriteProgram.h"

namespace eng {

namespace {
constexpr GLuint kAlbedoUnit = GlSpriteProgram::kAlbedoUnit;
constexpr GLuint kShadowUnit = GlSpriteProgram::kShadowUnit;
}  // namespace

GlSurfacePass::GlSurfacePass(const Settings& s) : settings(s), batcher(s.mergeSmallObjects) {
    // Only 2 or 4 lookups reach the shader: 0 becomes 2, and 3 becomes 4.
    settings.softShadowLookups = settings.softShadowLookups <= 2 ? 2 : 4;
}

bool GlSurfacePass::Prepare(int v) {
    Program& s = programs[size_t(v)];
    if (s.state != Program::State::Unbuilt) return s.state == Program::State::Ready;
    // Marked failed before building, so a variant that does not compile is logged once and later
    // calls return false without trying again.
    s.state = Program::State::Failed;
    std::string error;
    if (!BuildVariant(v, error)) {
        Log::Error("Renderer: " + error + "; its surfaces are not drawn");
        return false;
    }
    s.state = Program::State::Ready;
    return true;
}

bool GlSurfacePass::BuildVariant(int v, std::string& error) {
    Program& s = programs[size_t(v)];
    const std::string softShadows =
        "#define SHADOWS\n#define SHADOW_LOOKUPS " + std::to_string(settings.softShadowLookups) + "\n";
    // Indexed by variant, as is the names array below, so both must keep the order soft-shadowed,
    // hard-shadowed, lit, unlit.
    const std::string defines[kVariantCount] = {softShadows, "#define SHADOWS\n#define SHADOW_LOOKUPS 1\n",
                                                "", "#define UNLIT\n"};
    const char* names[kVariantCount] = {"soft-shadowed surface", "hard-shadowed surface", "lit surface",
                                        "unlit surface"};
    const std::string vertex =
        std::string(glsl::kHeader) + defines[v] + glsl::kColorSpace + glsl::kSurfaceVertex;
    const std::string fragment =
        std::string(glsl::kHeader) + defines[v] + glsl::kColorSpace + glsl::kSurfaceFragment;
    if (!s.program.Build(names[v], vertex, fragment, error)) return false;
    const GlProgram& p = s.program;
    s.viewProj = p.Uniform("uViewProj");
    s.emission = p.Uniform("uEmission");
    s.smoothness = p.Uniform("uSmoothness");
    s.metallic = p.Uniform("uMetallic");
    s.vertexColors = p.Uniform("uVertexColors");
    s.textured = p.Uniform("uTextured");
    s.albedo = p.Uniform("uAlbedo");
    s.cameraPos = p.Uniform("uCameraPos");
    s.toLight = p.Uniform("uToLight");
    s.lightColor = p.Uniform("uLightColor");
    s.skyAmbient = p.Uniform("uSkyAmbient");
    s.groundAmbient = p.Uniform("uGroundAmbient");
    s.fog = p.Uniform("uFog");
    s.shadowMap = p.Uniform("uShadowMap");
    s.lightViewProjection = p.Uniform("uLightViewProj");
    s.shadow = p.Uniform("uShadow");
    // glUniform1i writes to the current program. The texture units are stored in the program, so
    // setting them once here is enough.
    p.Use();
    glUniform1i(s.albedo, GLint(kAlbedoUnit));
    if (s.shadowMap >= 0) glUniform1i(s.shadowMap, GLint(kShadowUnit));
    return true;
}

// Flushes GL's queued commands whenever enough triangles have gathered; a limit of zero or less
// turns this off. The count carries over between Draw calls and restarts from zero, dropping any
// excess: with a limit of 100, two draws of 60 flush at 120 and the next count starts at 0.
void GlSurfacePass::Submitted(int64_t triangles) {
    if (settings.flushTriangles <= 0) return;
    trianglesSinceFlush += triangles;
    if (trianglesSinceFlush < settings.flushTriangles) return;
    trianglesSinceFlush = 0;
    glFlush();
}

void GlSurfacePass::Draw(const RenderView& view, const GlDrawList& drawList, const GlLighting& lighting,
                         const RenderEnvironment& environment, GlTextureCache& textures,
                         GlFrameStats& stats) {
    const std::vector<GlDrawItem>& items = drawList.items;
    const glm::mat4 viewProj = view.projection * view.view;
    const glm::vec3 eye = view.eye, forward = view.forward;
    // Taken from the combined matrix, the planes are in world space, like the item bounds tested
    // against them.
    const auto planes = FrustumPlanes(viewProj);

    opaque.clear();
    transparent.clear();
    const int shadowed = lighting.softShadows ? kSoftShadowed : kHardShadowed;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const GlDrawItem& it = items[i];
        if (!(it.layerBit & view.cullingMask)) continue;
        if (OutsideFrustum(planes, it.worldMin, it.worldMax)) continue;
        // Unlit wins over shadows. An item that does not receive shadows, or any lit item while
        // shadows are off, uses the plain lit variant.
        const int variant =
            it.material->unlit ? kUnlit : (lighting.shadowsOn && it.receiveShadows ? shadowed : kLit);
        // Signed distance of the box's centre along the view direction, not the straight-line
        // distance: a box reaching from 4 to 6 units ahead gets 5, however far it lies to the
        // side.
        const float depth = glm::dot(0.5f * (it.worldMin + it.worldMax) - eye, forward);
        (it.transparent ? transparent : opaque).push_back({depth, i, variant});
    }
    // Opaque: alike objects in one instanced draw, the draws nearest first (see GlBatcher). Transparent:
    // one object per draw, far first, so nearer surfaces blend over them.
    std::sort(transparent.begin(), transparent.end(),
              [](const GlBatcher::Sorted& a, const GlBatcher::Sorted& b) { return a.key > b.key; });
    // Both lists go into the batcher before its single Upload, and the draws come after it. The
    // batches refer to items by index, so drawList must not change until they are drawn.
    batcher.Begin();
    batcher.Add(items, opaque, GlBatcher::Grouping::ByMaterial, opaqueBatches);
    batcher.Add(items, transparent, GlBatcher::Grouping::None, transparentBatches);
    batcher.Upload();

    // Set in full on each call because other passes change it; the UI pass turns culling off and
    // may disable the depth test.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    if (lighting.shadowsOn) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, lighting.shadowMap->texture());
    }
    DrawBatches(opaqueBatches, drawList, viewProj, eye, lighting, environment, textures, stats);
    if (!transparentBatches.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by nearer opaque ones but do not hide each other.
        // Writing is restored afterwards, since the mask would also block later depth clears.
        glDepthMask(GL_FALSE);
        DrawBatches(transparentBatches, drawList, viewProj, eye, lighting, environment, textures, stats);
        glDepthMask(GL_TRUE);
    }
}

void GlSurfacePass::DrawBatches(const std::vector<GlBatcher::Batch>& list, const GlDrawList& drawList,
                                const glm::mat4& viewProj, const glm::vec3& cameraPos,
                                const GlLighting& lighting, const RenderEnvironment& environment,
                                GlTextureCache& textures, GlFrameStats& stats) {
    const std::vector<GlDrawItem>& items = drawList.items;
    const glm::vec3 sky = SrgbToLinear(glm::vec3(environment.ambientLight));
    // Light bouncing up from the ground is dimmer than the sky's: the hemisphere keeps undersides
    // soft instead of flat.
    const glm::vec3 ground = sky * 0.55f;
    // The fourth component carries the density; zero stands for no fog, and a negative density is
    // raised to zero.
    const glm::vec4 fog(SrgbToLinear(glm::vec3(environment.fogColor)),
                        environment.fog ? std::max(environment.fogDensity, 0.0f) : 0.0f);
    // The textures' own sampling (UI and particles bind samplers of their own on this unit).
    glBindSampler(kAlbedoUnit, 0);
    // No variant is -1, so the first batch always goes through the program setup.
    int current = -1;
    bool usable = false;
    const Material* material = nullptr;
    for (const GlBatcher::Batch& s : list) {
        const GlDrawItem& it = items[s.item];
        Program& p = programs[size_t(s.variant)];
        if (s.variant != current) {
            current = s.variant;
            // Uniform values belong to a program, so after a switch the material must be sent
            // again even if it is the same one.
            material = nullptr;
            usable = Prepare(s.variant);
            // The variant is already recorded as current, so its following batches are dropped by
            // the second check without calling Prepare again.
            if (!usable) continue;
            p.program.Use();
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
            glUniform3fv(p.toLight, 1, glm::value_ptr(lighting.toLight));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(lighting.lightColor));
            glUniform3fv(p.skyAmbient, 1, glm::value_ptr(sky));
            glUniform3fv(p.groundAmbient, 1, glm::value_ptr(ground));
            glUniform4fv(p.fog, 1, glm::value_ptr(fog));
            if (s.variant == kSoftShadowed || s.variant == kHardShadowed) {
                glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE,
                                   glm::value_ptr(lighting.lightViewProj));
                // The first value is one shadow texel in texture coordinates, 1/1024 for a map of
                // size 1024; the second is one and a half texels in world units.
                glUniform3f(p.shadow, 1.0f / float(lighting.shadowMap->size()),
                            lighting.shadowTexelWorld * 1.5f, lighting.shadowStrength);
            }
        }
        if (!usable) continue;
        // Material state changes only between materials (neighbours in the sort often share one).
        if (it.material != material) {
            material = it.material;
            const Material& m = *material;
            const glm::vec3 emission = SrgbToLinear(glm::vec3(m.emission));
            glUniform3fv(p.emission, 1, glm::value_ptr(emission));
            glUniform1f(p.smoothness, std::clamp(m.smoothness, 0.0f, 1.0f));
            glUniform1f(p.metallic, std::clamp(m.metallic, 0.0f, 1.0f));
            glUniform1f(p.vertexColors, m.vertexColors ? 1.0f : 0.0f);
            const GLuint texture = textures.Get(m.texture.get(), textures.white());
            // Getting the white fallback back means there is no usable texture, so the material
            // counts as untextured.
            glUniform1f(p.textured, texture != textures.white() ? 1.0f : 0.0f);
            glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        batcher.Draw(items, s);
        // The mesh's triangles times the objects in the batch: 36 indices and a count of 10 make
        // 120 triangles and 10 mesh draws, but one draw call.
        Submitted(int64_t(it.mesh->indexCount / 3) * s.count);
        stats.meshDraws += int(s.count);
        if (s.mergedIndexCount > 0) stats.mergedDraws += int(s.count);
        stats.meshTriangles += int64_t(it.mesh->indexCount / 3) * s.count;
        ++stats.drawCalls;
    }
}

}  // namespace eng
