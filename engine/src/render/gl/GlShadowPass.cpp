#include "engine/render/gl/GlShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "GlFrustum.h"
#include "GlShaderSources.h"
#include "engine/render/Material.h"

namespace eng {

GlShadowPass::GlShadowPass(const Settings& s) : settings(s), batcher(s.mergeSmallObjects) {
    settings.mapSize = std::clamp(settings.mapSize, 0, 8192);
    settings.distance = std::max(settings.distance, 0.1f);
}

bool GlShadowPass::Build(std::string& error) {
    if (!depthProgram.Build("shadow depth", std::string(glsl::kHeader) + glsl::kDepthVertex,
                            std::string(glsl::kHeader) + glsl::kDepthFragment, error))
        return false;
    depthLightViewProj = depthProgram.Uniform("uLightViewProj");
    return true;
}

const GlLighting& GlShadowPass::Draw(const RenderList& list, const GlDrawList& items, GlFrameStats& stats) {
    if (Prepare(list, items)) {
        DrawMap(items, stats);
        const View drawnView{&maps[size_t(drawn)], drawnViewProj, drawnTexelWorld};
        const View sampled = settings.oneFrameLate && last.map ? last : drawnView;
        last = drawnView;
        lighting.shadowsOn = true;
        lighting.shadowMap = sampled.map;
        lighting.lightViewProj = sampled.lightViewProj;
        lighting.shadowTexelWorld = sampled.texelWorld;
    } else {
        last = {};
    }
    return lighting;
}

bool GlShadowPass::IsCaster(const GlDrawItem& it) const {
    return it.castShadows && !it.material->transparent && !it.material->unlit && (it.layerBit & casterLayers);
}

bool GlShadowPass::Prepare(const RenderList& list, const GlDrawList& drawList) {
    const std::vector<GlDrawItem>& items = drawList.items;
    lighting.shadowsOn = false;
    lighting.shadowMap = nullptr;
    drawnViewProj = glm::mat4(1);
    lighting.toLight = glm::vec3(0, 1, 0);
    lighting.lightColor = glm::vec3(0);
    const RenderLight* sun = nullptr;
    for (const RenderLight& l : list.lights)
        if (l.type == LightType::Directional) {
            sun = &l;
            break;
        }
    if (!sun) return false;
    const glm::quat rotation = sun->rotation;
    lighting.toLight = -glm::normalize(rotation * glm::vec3(0, 0, 1));
    lighting.lightColor = SrgbToLinear(glm::vec3(sun->color)) * std::max(sun->intensity, 0.0f);
    lighting.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    lighting.softShadows = sun->shadows == LightShadows::Soft;
    if (sun->shadows == LightShadows::None || lighting.shadowStrength <= 0 || settings.mapSize <= 0)
        return false;
    // What the main camera leaves out casts no shadow into its view either.
    casterLayers = list.mainView >= 0 ? list.views[size_t(list.mainView)].cullingMask : ~0u;
    bool anyCaster = false;
    for (const GlDrawItem& it : items) anyCaster |= IsCaster(it);
    // Sampled a frame late, this frame draws into the map the last frame did not.
    drawn = settings.oneFrameLate && last.map == &maps[0] ? 1 : 0;
    GlShadowMap& shadowMap = maps[size_t(drawn)];
    if (!anyCaster || !shadowMap.Ensure(settings.mapSize)) return false;

    // The map covers the part of the main camera's view that holds something, up to the shadow
    // distance: the bounding sphere of that slice of the view, so its size does not change as the
    // camera turns.
    glm::vec3 centre(0);
    float radius = settings.distance * 0.5f;
    if (list.mainView >= 0) {
        const RenderView& main = list.views[size_t(list.mainView)];
        const glm::vec3 eye = main.eye, forward = main.forward;
        const auto planes = FrustumPlanes(main.projection * main.view);
        float deepest = 0;
        for (const GlDrawItem& it : items) {
            if (OutsideFrustum(planes, it.worldMin, it.worldMax)) continue;
            const glm::vec3 c = 0.5f * (it.worldMin + it.worldMax), h = 0.5f * (it.worldMax - it.worldMin);
            deepest = std::max(deepest, glm::dot(c - eye, forward) + glm::dot(glm::abs(forward), h));
        }
        const float nearDepth = main.nearClip;
        const float farDepth =
            std::clamp(deepest, nearDepth + 0.01f,
                       std::max(std::min(main.farClip, settings.distance), nearDepth + 0.01f));
        glm::vec3 corners[8];
        int k = 0;
        for (float z : {nearDepth, farDepth})
            for (float y : {0.0f, 1.0f})
                for (float x : {0.0f, 1.0f}) corners[k++] = main.ViewportToWorldPoint({x, y, z});
        centre = glm::vec3(0);
        for (const glm::vec3& c : corners) centre += c / 8.0f;
        radius = 0;
        for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    }
    radius = std::max(radius, 0.05f);

    // Light space as the camera convention has it: the light looks along its +Z, OpenGL along -Z.
    const glm::mat4 lightFrame =
        glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::mat4_cast(glm::inverse(rotation));
    const glm::vec3 lc = glm::vec3(lightFrame * glm::vec4(centre, 1));
    // A shadow falls straight along the light, so only the part of the sphere's square that lies
    // under a caster can be shaded: the map covers that. A view mostly of open floor (the table seen
    // from above) then gets texels a few times finer than the sphere's.
    glm::vec2 lo = glm::vec2(lc) - radius, hi = glm::vec2(lc) + radius;
    glm::vec2 castersLo(std::numeric_limits<float>::max()), castersHi(-std::numeric_limits<float>::max());
    const glm::vec3 rowX(lightFrame[0][0], lightFrame[1][0], lightFrame[2][0]);
    const glm::vec3 rowY(lightFrame[0][1], lightFrame[1][1], lightFrame[2][1]);
    const glm::vec3 depthRow(lightFrame[0][2], lightFrame[1][2], lightFrame[2][2]);
    // Depth runs from the caster nearest the light to the far side of the sphere.
    float nearest = -lc.z - radius;
    for (const GlDrawItem& it : items) {
        if (!IsCaster(it)) continue;
        const glm::vec3 c = 0.5f * (it.worldMin + it.worldMax), h = 0.5f * (it.worldMax - it.worldMin);
        const glm::vec3 l = glm::vec3(lightFrame * glm::vec4(c, 1));
        const glm::vec3 reach(glm::dot(glm::abs(rowX), h), glm::dot(glm::abs(rowY), h),
                              glm::dot(glm::abs(depthRow), h));
        castersLo = glm::min(castersLo, glm::vec2(l) - glm::vec2(reach));
        castersHi = glm::max(castersHi, glm::vec2(l) + glm::vec2(reach));
        nearest = std::min(nearest, -(l.z + reach.z));
    }
    const glm::vec2 narrowLo = glm::max(lo, castersLo), narrowHi = glm::min(hi, castersHi);
    if (narrowLo.x < narrowHi.x && narrowLo.y < narrowHi.y) {
        lo = narrowLo;
        hi = narrowHi;
    }
    // The square's side goes in steps of an eighth of an octave, so that a caster moving in the view
    // (the arm, the needle) changes the texel size only now and then: edges would crawl otherwise.
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, 0.1f});
    const float half = 0.5f * std::exp2(std::ceil(std::log2(side) * 8.0f) / 8.0f);
    // Moving the square in whole texels keeps shadow edges from crawling as the camera moves.
    const float texel = 2 * half / float(shadowMap.size());
    const glm::vec2 middle = glm::floor(0.5f * (lo + hi) / texel) * texel;
    const float farthest = -lc.z + radius;
    const float margin = 0.05f * radius + 0.1f;
    const glm::mat4 view = glm::translate(glm::mat4(1), glm::vec3(-middle, 0)) * lightFrame;
    const glm::mat4 projection =
        glm::orthoRH_NO(-half, half, -half, half, nearest - margin, farthest + margin);
    drawnViewProj = projection * view;
    drawnTexelWorld = texel;
    return true;
}

void GlShadowPass::DrawMap(const GlDrawList& drawList, GlFrameStats& stats) {
    const std::vector<GlDrawItem>& items = drawList.items;
    maps[size_t(drawn)].BeginPass();
    depthProgram.Use();
    glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(drawnViewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    const auto planes = FrustumPlanes(drawnViewProj);
    // Depth needs no material: casters of one mesh and winding go in one draw.
    casters.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const GlDrawItem& it = items[i];
        if (!IsCaster(it)) continue;
        if (OutsideFrustum(planes, it.worldMin, it.worldMax)) continue;
        casters.push_back({0, i, 0});
    }
    batcher.Begin();
    batcher.Add(items, casters, GlBatcher::Grouping::ByMesh, batches);
    batcher.Upload();
    for (const GlBatcher::Batch& b : batches) {
        const GlDrawItem& it = items[b.item];
        batcher.Draw(items, b);
        stats.shadowCasterDraws += int(b.count);
        stats.shadowTriangles += int64_t(it.mesh->indexCount / 3) * b.count;
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace eng
