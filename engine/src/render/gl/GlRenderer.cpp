#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "GlShaderSources.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

constexpr GLuint kAlbedoUnit = 0;
constexpr GLuint kShadowUnit = 1;

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
glm::vec3 SrgbToLinear(const glm::vec3& c) {
    return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)};
}

/// The six planes (inward normals) of the volume a view-projection matrix maps into clip space.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, const glm::vec3& lo, const glm::vec3& hi) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 v(p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), v) + p.w < 0) return true;
    }
    return false;
}

/// The camera a camera-mode canvas is drawn with, or null when it is drawn as an overlay.
Camera* CanvasCamera(const Canvas* canvas) {
    if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    GameObject* o = canvas->worldCamera.Get();
    Camera* c = o ? o->GetComponent<Camera>() : nullptr;
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

}  // namespace

GlRenderer::GlRenderer(const Settings& s) : settings(s) {}

GlRenderer::~GlRenderer() {
    if (spriteSamplers[0]) glDeleteSamplers(GLsizei(spriteSamplers.size()), spriteSamplers.data());
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
}

void GlRenderer::ClearInstances() {
    instances.clear();
    mergedVertices.clear();
    mergedIndices.clear();
}

void GlRenderer::UploadInstances() {
    if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each time: the rasteriser may still read the last one (the previous pass's).
    instanceCapacity = std::max(instanceCapacity, instances.size());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data());
    if (mergedIndices.empty()) return;
    merged.Upload(mergedVertices.data(), mergedVertices.size(), mergedIndices.data(), mergedIndices.size());
    glBindVertexArray(0);
}

void GlRenderer::DrawBatch(const Batch& b) {
    const DrawItem& it = items[b.item];
    // Front faces are clockwise in the left-handed world; a mirroring transform turns them round.
    glFrontFace(it.mirrored ? GL_CCW : GL_CW);
    if (b.mergedIndexCount > 0) {
        merged.Bind();
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.mergedIndexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(uintptr_t(b.mergedFirstIndex) * sizeof(uint32_t)), 1);
    } else {
        glBindVertexArray(it.mesh->vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    }
}

bool GlRenderer::Merge(const std::vector<Sorted>& list, size_t first, size_t end, bool byMaterial, Batch& b) {
    const DrawItem& lead = items[list[first].index];
    const GlMeshCache::Entry& mesh = *lead.mesh;
    if (settings.mergeSmallObjects <= 0 || end - first < size_t(settings.mergeSmallObjects) ||
        mesh.vertices.empty())
        return false;
    // One instance carries the base colour for all of them.
    if (byMaterial)
        for (size_t k = first + 1; k < end; ++k)
            if (items[list[k].index].instance.baseColor != lead.instance.baseColor) return false;
    b.mergedFirstIndex = uint32_t(mergedIndices.size());
    for (size_t k = first; k < end; ++k) {
        const Instance& in = items[list[k].index].instance;
        const glm::mat3 normalMatrix(glm::vec3(in.normal[0]), glm::vec3(in.normal[1]), glm::vec3(in.normal[2]));
        const uint32_t base = uint32_t(mergedVertices.size());
        for (const GlMeshCache::Vertex& v : mesh.vertices) {
            GlMeshCache::Vertex& w = mergedVertices.emplace_back(v);
            w.position = glm::vec3(in.model * glm::vec4(v.position, 1.0f));
            w.normal = normalMatrix * v.normal;
        }
        for (uint32_t i : mesh.indices) mergedIndices.push_back(base + i);
    }
    b.mergedIndexCount = GLsizei(mergedIndices.size() - b.mergedFirstIndex);
    Instance& identity = instances.emplace_back();
    for (int c = 0; c < 3; ++c) identity.normal[c][c] = 1.0f;
    identity.baseColor = lead.instance.baseColor;
    return true;
}

void GlRenderer::BindInstances(uint32_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(Instance);
    const uintptr_t base = uintptr_t(firstInstance) * sizeof(Instance);
    const GLuint a = GlMeshCache::kFirstInstanceAttribute;
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(a + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(a + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(a + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, baseColor)));
}

void GlRenderer::Batches(std::vector<Sorted>& list, Grouping grouping, std::vector<Batch>& out) {
    out.clear();
    const bool byMaterial = grouping == Grouping::ByMaterial;
    auto alike = [this, byMaterial](const Sorted& a, const Sorted& b) {
        const DrawItem &x = items[a.index], &y = items[b.index];
        return x.mesh == y.mesh && x.mirrored == y.mirrored &&
               (!byMaterial || (a.variant == b.variant && x.material == y.material));
    };
    if (grouping != Grouping::None) {
        // Alike objects side by side, each run nearest first; by material, the runs then go nearest
        // first by their nearest object, so the rasteriser's depth test still rejects most hidden
        // pixels early.
        std::sort(list.begin(), list.end(), [this, byMaterial](const Sorted& a, const Sorted& b) {
            const DrawItem &x = items[a.index], &y = items[b.index];
            if (byMaterial) {
                if (a.variant != b.variant) return a.variant < b.variant;
                if (x.material != y.material) return x.material < y.material;
            }
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
            if (a.key != b.key) return a.key < b.key;
            return a.index < b.index;
        });
    }
    for (size_t first = 0; first < list.size();) {
        size_t end = first + 1;
        if (grouping != Grouping::None)
            while (end < list.size() && alike(list[end - 1], list[end])) ++end;
        const Sorted& s = list[first];
        Batch& b = out.emplace_back();
        b = {uint32_t(instances.size()), uint32_t(end - first), s.index, s.variant, s.key};
        if (grouping == Grouping::None || !Merge(list, first, end, byMaterial, b))
            for (size_t k = first; k < end; ++k) instances.push_back(items[list[k].index].instance);
        first = end;
    }
    if (byMaterial)
        std::sort(out.begin(), out.end(), [](const Batch& a, const Batch& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.firstInstance < b.firstInstance;
        });
}

void GlRenderer::Submitted(int64_t triangles) {
    if (settings.flushTriangles <= 0) return;
    trianglesSinceFlush += triangles;
    if (trianglesSinceFlush < settings.flushTriangles) return;
    trianglesSinceFlush = 0;
    glFlush();
}

void GlRenderer::BindSpriteTexture(GLuint texture, bool filtered) {
    glBindTexture(GL_TEXTURE_2D, texture);
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, spriteSamplers[filtered ? 1 : 0]);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const Settings& settings, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(settings));
    if (!r->Build(error)) return nullptr;
    return r;
}

bool GlRenderer::Build(std::string& error) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (settings.msaaSamples > maxSamples) {
        Log::Warning("Renderer: " + std::to_string(settings.msaaSamples) +
                     "x multisampling asked, the driver allows " + std::to_string(maxSamples) + "x");
        settings.msaaSamples = maxSamples;
    }
    settings.shadowMapSize = std::clamp(settings.shadowMapSize, 0, 8192);
    settings.shadowDistance = std::max(settings.shadowDistance, 0.1f);
    settings.softShadowLookups = settings.softShadowLookups <= 2 ? 2 : 4;

    const std::string softShadows =
        "#define SHADOWS\n#define SHADOW_LOOKUPS " + std::to_string(settings.softShadowLookups) + "\n";
    const std::string defines[kVariantCount] = {softShadows, "#define SHADOWS\n#define SHADOW_LOOKUPS 1\n",
                                                "", "#define UNLIT\n"};
    const char* names[kVariantCount] = {"soft-shadowed surface", "hard-shadowed surface", "lit surface",
                                        "unlit surface"};
    for (int v = 0; v < kVariantCount; ++v) {
        SurfaceProgram& s = surface[size_t(v)];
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
        p.Use();
        glUniform1i(s.albedo, GLint(kAlbedoUnit));
        if (s.shadowMap >= 0) glUniform1i(s.shadowMap, GLint(kShadowUnit));
    }
    if (!depthProgram.Build("shadow depth", std::string(glsl::kHeader) + glsl::kDepthVertex,
                            std::string(glsl::kHeader) + glsl::kDepthFragment, error))
        return false;
    depthLightViewProj = depthProgram.Uniform("uLightViewProj");
    rawTexelSampling = epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
    if (!spriteProgram.Build("sprite", std::string(glsl::kHeader) + glsl::kSpriteVertex,
                             std::string(glsl::kHeader) + (rawTexelSampling ? "#define RAW_TEXELS\n" : "") +
                                 glsl::kColorSpace + glsl::kSpriteFragment,
                             error))
        return false;
    if (rawTexelSampling) {
        glGenSamplers(GLsizei(spriteSamplers.size()), spriteSamplers.data());
        const GLint minFilters[] = {GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR};
        for (size_t k = 0; k < spriteSamplers.size(); ++k) {
            const GLuint s = spriteSamplers[k];
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilters[k]);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, k == 0 ? GL_NEAREST : GL_LINEAR);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(s, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
        }
    }
    spriteMatrix = spriteProgram.Uniform("uMatrix");
    spriteTexture = spriteProgram.Uniform("uTexture");
    spriteProgram.Use();
    glUniform1i(spriteTexture, GLint(kAlbedoUnit));
    glUseProgram(0);

    textures.Init();
    CheckErrors("start-up");
    return true;
}

void GlRenderer::CheckErrors(const char* where) {
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        // A driver error tends to repeat every frame; the first few say enough.
        if (errorReports < 8) {
            ++errorReports;
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
            Log::Error(std::string("Renderer: OpenGL error ") + code + " during " + where);
        }
    }
}

void GlRenderer::CollectObject(GameObject* o, glm::mat3 linear, glm::vec3 translation) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    o->transform()->AppendLocal(linear, translation);
    MeshRenderer* renderer = nullptr;
    MeshFilter* filter = nullptr;
    for (const auto& c : o->Components()) {
        Component* comp = c.get();
        if (!comp->IsAlive()) continue;
        // The exact type first: a dynamic_cast that fails walks the whole class tree, and every
        // object of the scene is asked this every frame.
        const TypeInfo& type = comp->GetType();
        MeshRenderer* r = &type == &MeshRenderer::StaticType() ? static_cast<MeshRenderer*>(comp) : nullptr;
        MeshFilter* f = &type == &MeshFilter::StaticType() ? static_cast<MeshFilter*>(comp) : nullptr;
        ParticleSystem* p = &type == &ParticleSystem::StaticType() ? static_cast<ParticleSystem*>(comp) : nullptr;
        if (!r && !f && !p && !(r = dynamic_cast<MeshRenderer*>(comp)) && !(f = dynamic_cast<MeshFilter*>(comp)))
            p = dynamic_cast<ParticleSystem*>(comp);
        if (r) {
            if (!renderer) renderer = r;
        } else if (f) {
            if (!filter) filter = f;
        } else if (p) {
            if (p->enabled() && p->particleCount() > 0) particleSystems.push_back(p);
        }
    }
    if (renderer && renderer->enabled && filter && filter->mesh) {
        const GlMeshCache::Entry* mesh = meshes.Get(filter->mesh);
        if (mesh->drawable) {
            DrawItem& item = items.emplace_back();
            item.mesh = mesh;
            item.material = renderer->material ? renderer->material.get() : &DefaultMaterial();
            Instance& in = item.instance;
            in.model = glm::mat4(linear);
            in.model[3] = glm::vec4(translation, 1);
            const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
            for (int c = 0; c < 3; ++c) in.normal[c] = glm::vec4(normalMatrix[c], 0);
            const Material& m = *item.material;
            const glm::vec4& tint = renderer->tint;
            in.baseColor = glm::vec4(SrgbToLinear(glm::vec3(m.color)) * SrgbToLinear(glm::vec3(tint)),
                                       m.color.w * tint.w);
            item.mirrored = glm::determinant(linear) < 0;
            item.castShadows = renderer->castShadows;
            item.receiveShadows = renderer->receiveShadows;
            item.transparent = item.material->transparent;
            const glm::vec3 centre = 0.5f * (mesh->boundsMin + mesh->boundsMax);
            const glm::vec3 half = 0.5f * (mesh->boundsMax - mesh->boundsMin);
            const glm::vec3 worldCentre = glm::vec3(in.model * glm::vec4(centre, 1));
            const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
            const glm::vec3 worldHalf = absolute * half;
            item.worldMin = worldCentre - worldHalf;
            item.worldMax = worldCentre + worldHalf;
        }
    }
    const auto& children = o->Children();
    for (size_t i = 0; i < children.size(); ++i) CollectObject(children[i].get(), linear, translation);
}

void GlRenderer::CollectScene() {
    items.clear();
    particleSystems.clear();
    if (!World::HasCurrent()) return;
    const auto& roots = World::Current().Roots();
    for (size_t i = 0; i < roots.size(); ++i) CollectObject(roots[i].get(), glm::mat3(1), glm::vec3(0));
}

void GlRenderer::PrepareShadows() {
    shadowsOn = false;
    lightViewProj = glm::mat4(1);
    toLight = glm::vec3(0, 1, 0);
    lightColor = glm::vec3(0);
    Light::activeLights(lights);
    const Light* sun = nullptr;
    for (const Light* l : lights)
        if (l->type == LightType::Directional) {
            sun = l;
            break;
        }
    if (!sun) return;
    const glm::quat rotation = sun->transform()->rotation();
    toLight = -glm::normalize(rotation * glm::vec3(0, 0, 1));
    lightColor = SrgbToLinear(glm::vec3(sun->color)) * std::max(sun->intensity, 0.0f);
    shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    softShadows = sun->shadows == LightShadows::Soft;
    if (sun->shadows == LightShadows::None || shadowStrength <= 0 || settings.shadowMapSize <= 0) return;
    bool anyCaster = false;
    for (const DrawItem& it : items) anyCaster |= it.castShadows && !it.transparent && !it.material->unlit;
    // Sampled a frame late, this frame draws into the map the last frame did not.
    shadowDrawn = settings.shadowMapOneFrameLate && lastShadow.map == &shadowMaps[0] ? 1 : 0;
    GlShadowMap& shadowMap = shadowMaps[size_t(shadowDrawn)];
    if (!anyCaster || !shadowMap.Ensure(settings.shadowMapSize)) return;

    // The map covers the part of the main camera's view that holds something, up to the shadow
    // distance: the bounding sphere of that slice of the view, so its size does not change as the
    // camera turns.
    glm::vec3 centre(0);
    float radius = settings.shadowDistance * 0.5f;
    if (const Camera* main = Camera::main()) {
        const Transform* t = main->transform();
        const glm::vec3 eye = t->position(), forward = t->forward();
        const auto planes = FrustumPlanes(main->projectionMatrix() * main->worldToCameraMatrix());
        float deepest = 0;
        for (const DrawItem& it : items) {
            if (OutsideFrustum(planes, it.worldMin, it.worldMax)) continue;
            const glm::vec3 c = 0.5f * (it.worldMin + it.worldMax), h = 0.5f * (it.worldMax - it.worldMin);
            deepest = std::max(deepest, glm::dot(c - eye, forward) + glm::dot(glm::abs(forward), h));
        }
        const float nearDepth = main->nearClipPlane;
        const float farDepth =
            std::clamp(deepest, nearDepth + 0.01f,
                       std::max(std::min(main->farClipPlane, settings.shadowDistance), nearDepth + 0.01f));
        glm::vec3 corners[8];
        int k = 0;
        for (float z : {nearDepth, farDepth})
            for (float y : {0.0f, 1.0f})
                for (float x : {0.0f, 1.0f}) corners[k++] = main->ViewportToWorldPoint({x, y, z});
        centre = glm::vec3(0);
        for (const glm::vec3& c : corners) centre += c / 8.0f;
        radius = 0;
        for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    }
    radius = std::max(radius, 0.05f);

    // Light space as the camera convention has it: the light looks along its +Z, OpenGL along -Z.
    const glm::mat4 lightFrame =
        glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::mat4_cast(glm::inverse(rotation));
    glm::vec3 lc = glm::vec3(lightFrame * glm::vec4(centre, 1));
    // Moving the box in whole texels keeps shadow edges from crawling as the camera moves.
    const float texel = 2 * radius / float(shadowMap.size());
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Depth runs from the caster nearest the light to the far side of the sphere.
    float nearest = -lc.z - radius;
    const glm::vec3 depthRow(lightFrame[0][2], lightFrame[1][2], lightFrame[2][2]);
    for (const DrawItem& it : items) {
        if (!it.castShadows || it.transparent) continue;
        const glm::vec3 c = 0.5f * (it.worldMin + it.worldMax), h = 0.5f * (it.worldMax - it.worldMin);
        const float z = glm::dot(depthRow, c) + lightFrame[3][2] + glm::dot(glm::abs(depthRow), h);
        nearest = std::min(nearest, -z);
    }
    const float farthest = -lc.z + radius;
    const float margin = 0.05f * radius + 0.1f;
    const glm::mat4 view = glm::translate(glm::mat4(1), glm::vec3(-lc.x, -lc.y, 0)) * lightFrame;
    const glm::mat4 projection =
        glm::orthoRH_NO(-radius, radius, -radius, radius, nearest - margin, farthest + margin);
    lightViewProj = projection * view;
    shadowTexelWorld = texel;
    shadowsOn = true;
}

void GlRenderer::DrawShadowMap() {
    shadowMaps[size_t(shadowDrawn)].BeginPass();
    depthProgram.Use();
    glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    const auto planes = FrustumPlanes(lightViewProj);
    // Depth needs no material: casters of one mesh and winding go in one draw.
    casters.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!it.castShadows || it.transparent || it.material->unlit) continue;
        if (OutsideFrustum(planes, it.worldMin, it.worldMax)) continue;
        casters.push_back({0, i, 0});
    }
    ClearInstances();
    Batches(casters, Grouping::ByMesh, casterBatches);
    UploadInstances();
    for (const Batch& b : casterBatches) {
        const DrawItem& it = items[b.item];
        DrawBatch(b);
        frameStats.shadowCasterDraws += int(b.count);
        frameStats.shadowTriangles += int64_t(it.mesh->indexCount / 3) * b.count;
        ++frameStats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::DrawSurfaces(const std::vector<Batch>& list, const glm::mat4& viewProj,
                              const glm::vec3& cameraPos) {
    const glm::vec3 sky = SrgbToLinear(glm::vec3(RenderSettings::ambientLight));
    // Light bouncing up from the ground is dimmer than the sky's: the hemisphere keeps undersides
    // soft instead of flat.
    const glm::vec3 ground = sky * 0.55f;
    const glm::vec4 fog(SrgbToLinear(glm::vec3(RenderSettings::fogColor)),
                        RenderSettings::fog ? std::max(RenderSettings::fogDensity, 0.0f) : 0.0f);
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, 0);
    int current = -1;
    const Material* material = nullptr;
    for (const Batch& s : list) {
        const DrawItem& it = items[s.item];
        SurfaceProgram& p = surface[size_t(s.variant)];
        if (s.variant != current) {
            current = s.variant;
            material = nullptr;
            p.program.Use();
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
            glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3fv(p.skyAmbient, 1, glm::value_ptr(sky));
            glUniform3fv(p.groundAmbient, 1, glm::value_ptr(ground));
            glUniform4fv(p.fog, 1, glm::value_ptr(fog));
            if (s.variant == kSoftShadowed || s.variant == kHardShadowed) {
                const ShadowView& v = sampledShadow;
                glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(v.lightViewProj));
                glUniform3f(p.shadow, 1.0f / float(v.map->size()), v.texelWorld * 1.5f, shadowStrength);
            }
        }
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
            glUniform1f(p.textured, texture != textures.white() ? 1.0f : 0.0f);
            glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        DrawBatch(s);
        Submitted(int64_t(it.mesh->indexCount / 3) * s.count);
        frameStats.meshDraws += int(s.count);
        if (s.mergedIndexCount > 0) frameStats.mergedDraws += int(s.count);
        frameStats.meshTriangles += int64_t(it.mesh->indexCount / 3) * s.count;
        ++frameStats.drawCalls;
    }
}

void GlRenderer::DrawParticles(Camera* camera, const glm::mat4& viewProj) {
    if (particleSystems.empty()) return;
    const Transform* t = camera->transform();
    const glm::quat rotation = t->rotation();
    const glm::vec3 eye = t->position();
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0),
                    forward = rotation * glm::vec3(0, 0, 1);

    systemsByDepth.clear();
    for (uint32_t i = 0; i < particleSystems.size(); ++i)
        systemsByDepth.push_back(
            {glm::dot(particleSystems[i]->transform()->position() - eye, forward), i, 0});
    std::sort(systemsByDepth.begin(), systemsByDepth.end(),
              [](const Sorted& a, const Sorted& b) { return a.key > b.key; });

    particleVertices.clear();
    particleIndices.clear();
    particleRuns.clear();
    for (const Sorted& s : systemsByDepth) {
        const ParticleSystem* ps = particleSystems[s.index];
        const GLuint texture = textures.Get(ps->texture.get(), textures.softDot());
        const bool filtered = !ps->texture || ps->texture->filter;
        const ParticleSystem::Particle* particles = ps->particles();
        const int count = ps->particleCount();
        particleOrder.clear();
        for (int i = 0; i < count; ++i)
            particleOrder.push_back(
                {glm::dot(ps->WorldPosition(particles[i]) - eye, forward), uint32_t(i), 0});
        // Additive light does not care about order; blended smoke does.
        if (!ps->additive)
            std::sort(particleOrder.begin(), particleOrder.end(),
                      [](const Sorted& a, const Sorted& b) { return a.key > b.key; });
        if (particleRuns.empty() || particleRuns.back().texture != texture ||
            particleRuns.back().additive != ps->additive)
            particleRuns.push_back({texture, filtered, ps->additive, uint32_t(particleIndices.size()), 0});
        for (const Sorted& o : particleOrder) {
            const ParticleSystem::Particle& p = particles[o.index];
            if (o.key <= 0 || p.size <= 0) continue;
            const glm::vec3 c = ps->WorldPosition(p);
            const float half = 0.5f * p.size;
            const float a = glm::radians(p.rotation), cs = std::cos(a), sn = std::sin(a);
            const glm::vec3 r = (cs * right + sn * up) * half, u = (cs * up - sn * right) * half;
            const Color32 colour = ToColor32(p.color);
            const uint32_t base = uint32_t(particleVertices.size());
            particleVertices.push_back({c - r + u, colour, {0, 0}});
            particleVertices.push_back({c + r + u, colour, {1, 0}});
            particleVertices.push_back({c + r - u, colour, {1, 1}});
            particleVertices.push_back({c - r - u, colour, {0, 1}});
            particleIndices.insert(particleIndices.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
            particleRuns.back().indexCount += 6;
            ++frameStats.particles;
        }
        ++frameStats.particleSystems;
    }
    if (particleIndices.empty()) return;
    particleBuffer.Upload(particleVertices.data(), particleVertices.size(), particleIndices.data(),
                          particleIndices.size());
    spriteProgram.Use();
    glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
    for (const ParticleRun& run : particleRuns) {
        if (!run.indexCount) continue;
        if (run.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        BindSpriteTexture(run.texture, run.filtered);
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(run.firstIndex) * sizeof(uint32_t)));
    }
}

void GlRenderer::DrawUi(Camera* camera, const glm::mat4* projection, float scale) {
    if (uiList.batches.empty()) return;
    // UI vertices are in screen pixels; the framebuffer may be a scaled-down one (the scene's).
    const int w = Screen::width(), h = Screen::height();
    const int fw = std::max(1, int(std::lround(float(w) * scale))),
              fh = std::max(1, int(std::lround(float(h) * scale)));
    glm::ivec4 area(0, 0, fw, fh);
    float depth = 0;
    if (camera) {
        const glm::vec4 r = camera->pixelRect() * scale;
        area = glm::ivec4(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.z)),
                          int(std::lround(r.w)));
    }
    bool started = false;
    // What an overlay covering the screen hides is not drawn.
    const size_t first = !camera && uiList.coversScreen ? uiList.firstVisibleBatch : 0;
    for (size_t i = first; i < uiList.batches.size(); ++i) {
        const UiDrawBatch& b = uiList.batches[i];
        if (!b.indexCount || CanvasCamera(b.canvas) != camera) continue;
        // Clip to the batch's rectangle, within the camera's part of the screen.
        const glm::vec4 clip = b.clipRect * scale;
        const int x0 = std::max(int(std::floor(clip.x)), area.x);
        const int y0 = std::max(int(std::floor(clip.y)), area.y);
        const int x1 = std::min(int(std::ceil(clip.x + clip.z)), area.x + area.z);
        const int y1 = std::min(int(std::ceil(clip.y + clip.w)), area.y + area.w);
        if (x1 <= x0 || y1 <= y0) continue;
        if (!started) {
            started = true;
            glViewport(0, 0, fw, fh);
            spriteProgram.Use();
            uiBuffer.Bind();
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glEnable(GL_SCISSOR_TEST);
            glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
            if (camera) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        if (camera) {
            // A camera canvas lies on a plane in the scene: things nearer than it cover it.
            const float d = std::clamp(b.canvas->planeDistance, camera->nearClipPlane * 1.001f,
                                       camera->farClipPlane * 0.999f);
            const glm::vec4 clip = *projection * glm::vec4(0, 0, -d, 1);
            depth = clip.w != 0 ? clip.z / clip.w : 0;
        }
        glm::mat4 toClip(1);
        toClip[0][0] = 2.0f / float(w);
        toClip[1][1] = 2.0f / float(h);
        toClip[2][2] = 0;
        toClip[3] = glm::vec4(-1, -1, depth, 1);
        glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(toClip));
        glScissor(x0, y0, x1 - x0, y1 - y0);
        const GLuint texture = textures.Get(b.texture, textures.white());
        BindSpriteTexture(texture, texture != textures.white() && b.texture->filter);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
        ++frameStats.uiBatches;
    }
}

void GlRenderer::StretchScene(GLuint texture) {
    const UIVertex corners[4] = {{{-1, -1, 0}, {255, 255, 255, 255}, {0, 0}},
                                 {{1, -1, 0}, {255, 255, 255, 255}, {1, 0}},
                                 {{1, 1, 0}, {255, 255, 255, 255}, {1, 1}},
                                 {{-1, 1, 0}, {255, 255, 255, 255}, {0, 1}}};
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretchQuad.Upload(corners, 4, quad, 6);
    spriteProgram.Use();
    const glm::mat4 identity(1);
    glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, spriteSamplers[2]);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawCamera(Camera* camera) {
    const int sw = std::max(1, int(std::lround(float(Screen::width()) * currentSceneScale)));
    const int sh = std::max(1, int(std::lround(float(Screen::height()) * currentSceneScale)));
    const glm::vec4 r = camera->pixelRect() * currentSceneScale;
    const int x = std::max(0, int(std::lround(r.x))), y = std::max(0, int(std::lround(r.y)));
    const int x1 = std::min(sw, int(std::lround(r.x + r.z))), y1 = std::min(sh, int(std::lround(r.y + r.w)));
    if (x1 <= x || y1 <= y) return;
    ++frameStats.cameras;
    // The viewport is the whole rect even where it leaves the screen, so the projection is not squeezed.
    glViewport(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.z)), int(std::lround(r.w)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, x1 - x, y1 - y);
    glDepthMask(GL_TRUE);
    switch (camera->clearFlags) {
        // Without a sky to draw, a sky-clearing camera paints its background colour.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const glm::vec4& c = camera->backgroundColor;
            glClearColor(c.x, c.y, c.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const glm::mat4 projection = camera->projectionMatrix();
    const glm::mat4 viewProj = projection * camera->worldToCameraMatrix();
    const Transform* t = camera->transform();
    const glm::vec3 eye = t->position(), forward = t->forward();
    const auto planes = FrustumPlanes(viewProj);

    opaque.clear();
    transparent.clear();
    const int shadowed = softShadows ? kSoftShadowed : kHardShadowed;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (OutsideFrustum(planes, it.worldMin, it.worldMax)) continue;
        const int variant = it.material->unlit ? kUnlit : (shadowsOn && it.receiveShadows ? shadowed : kLit);
        const float depth = glm::dot(0.5f * (it.worldMin + it.worldMax) - eye, forward);
        (it.transparent ? transparent : opaque).push_back({depth, i, variant});
    }
    // Opaque: alike objects in one instanced draw, the draws nearest first (see Batches). Transparent:
    // one object per draw, far first, so nearer surfaces blend over them.
    std::sort(transparent.begin(), transparent.end(),
              [](const Sorted& a, const Sorted& b) { return a.key > b.key; });
    ClearInstances();
    Batches(opaque, Grouping::ByMaterial, opaqueBatches);
    Batches(transparent, Grouping::None, transparentBatches);
    UploadInstances();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    if (shadowsOn) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, sampledShadow.map->texture());
    }
    DrawSurfaces(opaqueBatches, viewProj, eye);
    if (!transparentBatches.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawSurfaces(transparentBatches, viewProj, eye);
        glDepthMask(GL_TRUE);
    }
    DrawParticles(camera, viewProj);
    DrawUi(camera, &projection, currentSceneScale);
}

void GlRenderer::ClearFramebuffer() {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawScene(int w, int h) {
    PrepareShadows();
    if (shadowsOn) {
        DrawShadowMap();
        const ShadowView drawn{&shadowMaps[size_t(shadowDrawn)], lightViewProj, shadowTexelWorld};
        sampledShadow = settings.shadowMapOneFrameLate && lastShadow.map ? lastShadow : drawn;
        lastShadow = drawn;
    } else {
        lastShadow = {};
    }
    const int sceneW = std::max(1, int(std::lround(float(w) * currentSceneScale)));
    const int sceneH = std::max(1, int(std::lround(float(h) * currentSceneScale)));
    if (!target.Ensure(sceneW, sceneH, settings.msaaSamples, w, h)) currentSceneScale = 1.0f;
    target.Bind();
    glViewport(0, 0, target.active() ? sceneW : w, target.active() ? sceneH : h);
    ClearFramebuffer();
    for (Camera* c : cameras) DrawCamera(c);
    if (const GLuint scene = target.colourTexture())
        StretchScene(scene);
    else
        target.Resolve();
}

void GlRenderer::Render() {
    frameStats = {};
    trianglesSinceFlush = 0;  // the frame before ended with the swap's flush
    const int w = Screen::width(), h = Screen::height();
    if (w <= 0 || h <= 0) return;
    meshes.CollectGarbage();
    textures.CollectGarbage();
    CollectScene();
    Camera::allCameras(cameras);
    if (World::HasCurrent())
        uiList.Collect();
    else
        uiList.Clear();
    uiBuffer.Upload(uiList.vertices.data(), uiList.vertices.size(), uiList.indices.data(),
                    uiList.indices.size());

    // The scene may be drawn smaller than the window and stretched onto it (a pixel budget for
    // software rasterisers, where every pixel is paid for); overlay UI is drawn at full size after.
    // A multisampled image cannot be stretched while it is resolved, so samples keep the full size.
    currentSceneScale = 1.0f;
    if (settings.scenePixelBudget > 0 && settings.msaaSamples < 2 &&
        double(w) * double(h) > double(settings.scenePixelBudget))
        currentSceneScale = float(std::sqrt(double(settings.scenePixelBudget) / (double(w) * double(h))));

    // Behind an opaque overlay over the whole screen (a splash screen, say) the 3D views cannot be
    // seen and are not drawn, except in the second such frame in a row: the driver then prepares
    // what they need (a software rasteriser compiles its shaders) while they are hidden rather than
    // in the frame they show again.
    hiddenSceneFrames = uiList.coversScreen ? hiddenSceneFrames + 1 : 0;
    frameStats.sceneSkipped = uiList.coversScreen && hiddenSceneFrames != 2;
    if (frameStats.sceneSkipped) {
        lastShadow = {};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        ClearFramebuffer();
    } else {
        DrawScene(w, h);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawUi(nullptr, nullptr, 1.0f);

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckErrors("a frame");
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(GLenum(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, rgb.data() + size_t(y) * row);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
