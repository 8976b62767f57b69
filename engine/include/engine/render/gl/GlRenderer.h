#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Camera;
class Canvas;
class Light;
class Material;
class ParticleSystem;

/// Draws the current world with OpenGL 3.3 core into the current context's window framebuffer, at
/// Screen's size: every active enabled camera in depth order (clear flags, background, viewport
/// rect), the mesh renderers lit by the first directional light (with its shadow map) and the
/// ambient light, particles as camera-facing quads, then the UI draw list on top. Reuses every
/// buffer between frames, so a steady scene draws without heap allocations.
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
        /// the map a frame late, the scene at most 1280x720 and handed over in parts.
        static Settings For(bool softwareRasteriser) {
            Settings s;
            s.msaaSamples = softwareRasteriser ? 0 : 4;
            s.shadowMapSize = softwareRasteriser ? 1024 : 2048;
            s.scenePixelBudget = softwareRasteriser ? 1280 * 720 : 0;
            s.softShadowLookups = softwareRasteriser ? 2 : 4;
            s.shadowMapOneFrameLate = softwareRasteriser;
            s.flushTriangles = softwareRasteriser ? 5000 : 0;
            s.mergeSmallObjects = softwareRasteriser ? 8 : 0;
            return s;
        }
    };

    /// What the last frame drew.
    struct FrameStats {
        int cameras = 0;
        int meshDraws = 0;          ///< mesh renderers drawn, over all cameras
        int shadowCasterDraws = 0;  ///< mesh renderers drawn into the shadow map
        int drawCalls = 0;          ///< instanced draws of the cameras' passes (alike objects share one)
        int shadowDrawCalls = 0;
        int mergedDraws = 0;        ///< mesh renderers of the cameras' passes drawn merged (see Settings)
        int64_t meshTriangles = 0;  ///< triangles of the mesh draws
        int64_t shadowTriangles = 0;
        int particleSystems = 0;
        int particles = 0;
        int uiBatches = 0;
        /// The 3D views were not drawn: an overlay hid the whole screen.
        bool sceneSkipped = false;
    };

    /// Builds the programs and GPU resources; needs a current GL 3.3 context. Null with the reason when
    /// a shader does not build.
    static std::unique_ptr<GlRenderer> Create(const Settings& settings, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws one frame of the current world at Screen's size, leaving it in the window's back buffer.
    void Render();
    /// The window framebuffer as RGB rows from the top, as the last Render left it (call before the
    /// swap). False when the size is zero.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) const;

    /// Multisampling in use (0 when off).
    int samples() const { return target.samples(); }
    /// The last frame's scene size over the window's (1 unless a pixel budget shrank it).
    float sceneScale() const { return currentSceneScale; }
    /// Counts of the last frame.
    const FrameStats& stats() const { return frameStats; }
    /// The GPU mesh copies.
    const GlMeshCache& meshCache() const { return meshes; }
    /// The GPU texture copies.
    const GlTextureCache& textureCache() const { return textures; }
    /// The light-space matrix of the shadow map the last frame drew (identity when there was none).
    const glm::mat4& lightViewProjection() const { return lightViewProj; }

  private:
    /// Uniform locations of one build of the surface program.
    struct SurfaceProgram {
        GlProgram program;
        GLint viewProj = -1, emission = -1, smoothness = -1,
              metallic = -1, vertexColors = -1, textured = -1, albedo = -1, cameraPos = -1, toLight = -1,
              lightColor = -1, skyAmbient = -1, groundAmbient = -1, fog = -1, shadowMap = -1,
              lightViewProjection = -1, shadow = -1;
    };
    enum Variant { kSoftShadowed = 0, kHardShadowed = 1, kLit = 2, kUnlit = 3, kVariantCount = 4 };
    /// A drawn shadow map as the scene samples it.
    struct ShadowView {
        const GlShadowMap* map = nullptr;
        glm::mat4 lightViewProj{1};
        float texelWorld = 0;  // a texel's width in world units
    };

    /// What one object's instance of a draw reads per instance (the surface and depth programs'
    /// attributes 4 to 11): model matrix, normal matrix columns, linear base colour.
    struct Instance {
        glm::mat4 model{1};
        glm::vec4 normal[3]{};
        glm::vec4 baseColor{1};
    };
    /// One mesh renderer to draw this frame.
    struct DrawItem {
        const GlMeshCache::Entry* mesh = nullptr;
        const Material* material = nullptr;
        Instance instance;  // base colour: the material's times the tint, with alpha
        glm::vec3 worldMin{0}, worldMax{0};
        bool castShadows = true, receiveShadows = true, transparent = false, mirrored = false;
    };
    /// Index of a draw item with its sort key for one camera.
    struct Sorted {
        float key = 0;
        uint32_t index = 0;
        int variant = 0;
    };
    /// Alike objects (same mesh and winding, and for the cameras' passes the same material and
    /// program) drawn with one instanced call.
    struct Batch {
        uint32_t firstInstance = 0, count = 0;
        uint32_t item = 0;  // the first object's, for mesh, material and winding
        int variant = 0;
        float key = 0;      // the nearest object's depth (opaque batches are drawn nearest first)
        /// Merged batches: the objects' vertices, already in world space, in the pass's merged
        /// buffer from this index on, drawn as one instance of the identity (0: drawn instanced).
        uint32_t mergedFirstIndex = 0;
        GLsizei mergedIndexCount = 0;
    };
    /// A run of particle quads sharing texture and blending.
    struct ParticleRun {
        GLuint texture = 0;
        bool filtered = true;
        bool additive = false;
        uint32_t firstIndex = 0, indexCount = 0;
    };

    explicit GlRenderer(const Settings& settings);
    bool Build(std::string& error);
    void CollectScene();
    /// Collects an object and its subtree; `linear` and `translation` are its parent's world matrix.
    void CollectObject(GameObject* object, glm::mat3 linear, glm::vec3 translation);
    void PrepareShadows();
    void DrawShadowMap();
    void DrawCamera(Camera* camera);
    void DrawSurfaces(const std::vector<Batch>& list, const glm::mat4& viewProj, const glm::vec3& cameraPos);
    /// How Batches puts objects together.
    enum class Grouping {
        None,        ///< one object per batch, in the list's order (transparent surfaces)
        ByMaterial,  ///< program, material, mesh and winding alike; batches nearest first (opaque)
        ByMesh,      ///< mesh and winding alike (depth only: shadow casters)
    };
    /// Appends the instances of a list to `instances` as batches (reordering the list to group it).
    void Batches(std::vector<Sorted>& list, Grouping grouping, std::vector<Batch>& out);
    /// Puts a run of alike small objects into the merged buffer, world space, as one batch; false
    /// (nothing added) where they do not qualify.
    bool Merge(const std::vector<Sorted>& list, size_t first, size_t end, bool byMaterial, Batch& batch);
    /// Starts a pass's instance and merged data.
    void ClearInstances();
    /// Uploads `instances` (and the merged vertices) for the pass's draws.
    void UploadInstances();
    /// Binds the vertex array a batch draws from and issues its draw.
    void DrawBatch(const Batch& batch);
    /// Points the bound vertex array's instance attributes at a batch's first instance.
    void BindInstances(uint32_t firstInstance) const;
    void DrawParticles(Camera* camera, const glm::mat4& viewProj);
    /// The UI of a camera (camera canvases, inside its pass) or the overlay (null camera), into a
    /// framebuffer `scale` times the screen's size.
    void DrawUi(Camera* camera, const glm::mat4* projection, float scale);
    void CheckErrors(const char* where);
    /// Counts triangles handed to the driver and flushes every `flushTriangles` of them.
    void Submitted(int64_t triangles);
    /// Clears colour and depth of the bound framebuffer's viewport to black.
    void ClearFramebuffer();
    /// Shadows and the cameras' passes into the scene target, then onto the window.
    void DrawScene(int w, int h);
    /// Draws the scene target's texture over the whole window, filtered.
    void StretchScene(GLuint texture);

    Settings settings;
    std::array<SurfaceProgram, kVariantCount> surface;
    GlProgram depthProgram;
    GLint depthLightViewProj = -1;
    GlProgram spriteProgram;
    GLint spriteMatrix = -1, spriteTexture = -1;
    /// UI and particle texels are read as stored, without the sRGB decode, where the driver allows it.
    bool rawTexelSampling = false;
    std::array<GLuint, 3> spriteSamplers{};  // nearest, filtered (mipmapped), linear (no mipmaps)
    void BindSpriteTexture(GLuint texture, bool filtered);

    GlMeshCache meshes;
    GlTextureCache textures;
    std::array<GlShadowMap, 2> shadowMaps;  // the second only while maps are sampled a frame late
    GlRenderTarget target;
    GlStreamBuffer uiBuffer, particleBuffer, stretchQuad;
    UiDrawList uiList;

    // Reused every frame.
    std::vector<DrawItem> items;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Sorted> opaque, transparent, systemsByDepth, particleOrder;
    std::vector<Instance> instances;
    std::vector<Batch> opaqueBatches, transparentBatches, casterBatches;
    std::vector<Sorted> casters;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    std::vector<GlMeshCache::Vertex> mergedVertices;
    std::vector<uint32_t> mergedIndices;
    /// Taken afresh by each pass that merges (the shadow pass and the cameras').
    GlStreamBuffer merged{sizeof(GlMeshCache::Vertex), GlMeshCache::DescribeVertexLayout, true};
    std::vector<UIVertex> particleVertices;
    std::vector<uint32_t> particleIndices;
    std::vector<ParticleRun> particleRuns;

    // This frame's light.
    glm::vec3 toLight{0, 1, 0};
    glm::vec3 lightColor{0};
    float shadowStrength = 0;
    bool shadowsOn = false;
    bool softShadows = true;
    glm::mat4 lightViewProj{1};  // of the map drawn this frame
    float shadowTexelWorld = 0;
    int shadowDrawn = 0;  // which map this frame draws
    ShadowView sampledShadow;  // what this frame's scene reads
    ShadowView lastShadow;     // the map drawn the frame before (no map when it drew none)

    int64_t trianglesSinceFlush = 0;
    int hiddenSceneFrames = 0;  // frames in a row an overlay has hidden the scene
    float currentSceneScale = 1.0f;  // this frame's scene framebuffer size over the screen's
    FrameStats frameStats;
    int errorReports = 0;
};

}  // namespace eng
