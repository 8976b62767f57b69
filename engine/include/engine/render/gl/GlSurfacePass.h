#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/gl/GlBatcher.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShadowPass.h"
#include "engine/render/gl/GlTextureCache.h"

namespace eng {

/// Draws the mesh surfaces one view sees: opaque objects grouped by program, material and mesh, one
/// instanced (or merged) draw per group, nearest group first; then transparent ones one by one, far
/// first, blended over them. Lit by the sun and the ambient hemisphere, shadowed through the
/// sampled shadow map, fogged.
class GlSurfacePass {
  public:
    struct Settings {
        /// Shadow-map lookups per pixel of a soft shadow: 4 or 2 (see GlRenderer::Settings).
        int softShadowLookups = 4;
        /// Hand the driver what it has after about this many triangles (0: only at the frame's end).
        int flushTriangles = 0;
        /// Merge runs of this many alike small objects (see GlBatcher; 0: never).
        int mergeSmallObjects = 0;
    };

    explicit GlSurfacePass(const Settings& settings);
    GlSurfacePass(const GlSurfacePass&) = delete;
    GlSurfacePass& operator=(const GlSurfacePass&) = delete;

    /// A new frame: the triangle count towards the next flush starts again (the swap flushed).
    void BeginFrame() { trianglesSinceFlush = 0; }
    /// Draws the items a view sees into the bound framebuffer's viewport, with depth test.
    void Draw(const RenderView& view, const GlDrawList& items, const GlLighting& lighting,
              const RenderEnvironment& environment, GlTextureCache& textures, GlFrameStats& stats);

  private:
    /// One variant of the surface program and its uniform locations, built the first time a frame
    /// draws with it: the software driver takes tens of milliseconds a program, and the first
    /// frames (the logo) draw no surfaces.
    struct Program {
        enum class State { Unbuilt, Ready, Failed };
        State state = State::Unbuilt;
        GlProgram program;
        GLint viewProj = -1, emission = -1, smoothness = -1, metallic = -1, vertexColors = -1, textured = -1,
              albedo = -1, cameraPos = -1, toLight = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1,
              fog = -1, shadowMap = -1, lightViewProjection = -1, shadow = -1;
    };
    enum Variant { kSoftShadowed = 0, kHardShadowed = 1, kLit = 2, kUnlit = 3, kVariantCount = 4 };

    void DrawBatches(const std::vector<GlBatcher::Batch>& list, const GlDrawList& items,
                     const glm::mat4& viewProj, const glm::vec3& cameraPos, const GlLighting& lighting,
                     const RenderEnvironment& environment, GlTextureCache& textures, GlFrameStats& stats);
    /// Builds a variant on its first use; false (logged once, its surfaces left out) if it fails.
    bool Prepare(int variant);
    /// Compiles and links a variant; false with the driver's log.
    bool BuildVariant(int variant, std::string& error);
    /// Counts triangles handed to the driver and flushes every `flushTriangles` of them.
    void Submitted(int64_t triangles);

    Settings settings;
    std::array<Program, kVariantCount> programs;
    GlBatcher batcher;
    std::vector<GlBatcher::Sorted> opaque, transparent;
    std::vector<GlBatcher::Batch> opaqueBatches, transparentBatches;
    int64_t trianglesSinceFlush = 0;
};

}  // namespace eng
