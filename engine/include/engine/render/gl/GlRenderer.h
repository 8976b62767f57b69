#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/gl/GlDrawList.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlParticlePass.h"
#include "engine/render/gl/GlPresentPass.h"
#include "engine/render/gl/GlShadowPass.h"
#include "engine/render/gl/GlSpriteProgram.h"
#include "engine/render/gl/GlSurfacePass.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiPass.h"

namespace eng {

/// Draws a render list with OpenGL 3.3 core into the current context's window framebuffer, at
/// Screen's size: every view in depth order (clear flags, background, viewport rect), the mesh
/// surfaces lit by the first directional light (with its shadow map) and the ambient light,
/// particles as camera-facing quads, then the UI on top. Each of those is a pass of its own
/// (GlShadowPass, GlSurfacePass, GlParticlePass, GlUiPass, GlPresentPass); this class orders them.
/// Reuses every buffer between frames, so a steady scene draws without heap allocations.
class GlRenderer {
  public:
    /// Quality settings, fixed at creation.
    struct Settings {
        /// Multisampling samples per pixel; below 2 draws straight into the window framebuffer.
        int msaaSamples = 0;
        /// Texels along an edge of the shadow map (0 turns shadows off).
        int shadowMapSize = 2048;
        /// How far along the main camera's view shadows reach, in world units.
        float shadowDistance = 15.0f;
        /// Most pixels the 3D view is drawn with (0: no limit); a larger window gets the scene drawn
        /// smaller and stretched, with the overlay UI still at full size. Ignored with multisampling.
        int scenePixelBudget = 0;
        /// Shadow-map lookups per pixel of a soft shadow: 4 (a square of four bilinear comparisons)
        /// or 2 (each pixel takes one diagonal of that square and its neighbours the other, which looks
        /// as soft at half the lookups). Hard shadows take one lookup.
        int softShadowLookups = 4;
        /// The scene samples the shadow map drawn for the frame before while this frame's is drawn,
        /// so a software rasteriser draws the map while it prepares the scene instead of stopping
        /// for it; shadows then trail moving casters by one frame. A frame after one without
        /// shadows (the first, say) samples its own.
        bool shadowMapOneFrameLate = false;
        /// Hands the driver what it has so far after about this many triangles (0: only at the end
        /// of the frame). A software rasteriser then draws the first part of the view on its worker
        /// threads while the rest is still being prepared on this one, instead of after all of it.
        int flushTriangles = 0;
        /// Alike objects of small meshes (see GlMeshCache::kSmallMeshVertices), at least this many in
        /// a run, are drawn from one vertex buffer transformed here instead of as instances (0: never).
        /// A software rasteriser runs its whole vertex pipeline once per instance.
        int mergeSmallObjects = 0;

        /// What suits a hardware driver or a software rasteriser (which pays for every sample, shadow
        /// texel and pixel): multisampling off, a smaller shadow map, two lookups per soft shadow,
        /// the scene at most 1280x720 and handed over in parts, and the shadow map of the frame
        /// before: waiting for this frame's cost about 2 ms of a 12 ms pricking frame at 1280x720,
        /// and a tap of the needle lasts six frames, so its shadow still dips with it, one frame on.
        static Settings For(bool softwareRasteriser) {
            Settings s;
            s.msaaSamples = softwareRasteriser ? 0 : 4;
            s.shadowMapSize = softwareRasteriser ? 1024 : 2048;
            s.scenePixelBudget = softwareRasteriser ? 1280 * 720 : 0;
            s.softShadowLookups = softwareRasteriser ? 2 : 4;
            s.flushTriangles = softwareRasteriser ? 5000 : 0;
            s.mergeSmallObjects = softwareRasteriser ? 8 : 0;
            s.shadowMapOneFrameLate = softwareRasteriser;
            return s;
        }
    };

    /// What the last frame drew.
    using FrameStats = GlFrameStats;

    /// Builds the programs and GPU resources; needs a current GL 3.3 context. Null with the reason when
    /// a shader does not build.
    static std::unique_ptr<GlRenderer> Create(const Settings& settings, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws one frame of the current world at Screen's size, leaving it in the window's back buffer:
    /// the world's render registry fills the render list, then Render(list) draws it.
    void Render();
    /// Draws one frame of a render list at Screen's size: the shadow map, each view's surfaces,
    /// particles and camera canvases, the views onto the window, then the overlay UI.
    void Render(const RenderList& list);
    /// The window framebuffer as RGB rows from the top, as the last Render left it (call before the
    /// swap). False when the size is zero.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) const;

    /// Multisampling in use (0 when off).
    int samples() const { return present.samples(); }
    /// The last frame's scene size over the window's (1 unless a pixel budget shrank it).
    float sceneScale() const { return currentSceneScale; }
    /// Counts of the last frame.
    const FrameStats& stats() const { return frameStats; }
    /// The GPU mesh copies.
    const GlMeshCache& meshCache() const { return meshes; }
    /// The GPU texture copies.
    const GlTextureCache& textureCache() const { return textures; }
    /// The light-space matrix of the shadow map the last frame drew (identity when there was none).
    const glm::mat4& lightViewProjection() const { return shadows.lightViewProjection(); }

  private:
    explicit GlRenderer(const Settings& settings);
    bool Build(std::string& error);
    void CheckErrors(const char* where);
    /// The shadow map, then every view into the scene framebuffer, then onto the window.
    void DrawScene(const RenderList& list, int width, int height);
    /// One view's clear, surfaces, particles and camera canvases.
    void DrawView(const RenderList& list, int viewIndex, const GlLighting& lighting);

    Settings settings;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlSpriteProgram sprites;
    GlShadowPass shadows;
    GlSurfacePass surfaces;
    GlParticlePass particles;
    GlUiPass ui;
    GlPresentPass present;
    RenderList frameList;  // what Render() extracts into
    GlDrawList drawList;

    int hiddenSceneFrames = 0;       // frames in a row an overlay has hidden the scene
    float currentSceneScale = 1.0f;  // this frame's scene framebuffer size over the screen's
    FrameStats frameStats;
    int errorReports = 0;
};

}  // namespace eng
