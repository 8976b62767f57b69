#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/gl/GlBatcher.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShadowMap.h"

namespace eng {

/// The frame's sunlight as the surfaces are lit by it: the first directional light of the list, and
/// the shadow map they sample.
struct GlLighting {
    glm::vec3 toLight{0, 1, 0};
    glm::vec3 lightColor{0};  // linear, times the intensity
    float shadowStrength = 0;
    bool softShadows = true;
    /// Surfaces that receive shadows sample `shadowMap`.
    bool shadowsOn = false;
    const GlShadowMap* shadowMap = nullptr;
    glm::mat4 lightViewProj{1};
    float shadowTexelWorld = 0;  // a texel's width in world units
};

/// Draws the casters' depth from the sun into a shadow map covering the part of the main view that
/// holds something, and says which map the surfaces sample: this frame's, or, when maps are sampled
/// a frame late, the one drawn the frame before, so a software rasteriser draws the new map while
/// the scene is prepared instead of stopping for it.
class GlShadowPass {
  public:
    struct Settings {
        /// Texels along an edge of the map (0: no shadows).
        int mapSize = 2048;
        /// How far along the main view shadows reach, in world units.
        float distance = 15.0f;
        /// Sample the map drawn the frame before (see the class comment).
        bool oneFrameLate = false;
        /// Merge runs of this many alike small casters (see GlBatcher; 0: never).
        int mergeSmallObjects = 0;
    };

    explicit GlShadowPass(const Settings& settings);
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    /// Builds the depth program; false with the driver's log.
    bool Build(std::string& error);
    /// Finds the sun, fits and draws this frame's map (when anything casts), and returns what the
    /// surfaces are lit by.
    const GlLighting& Draw(const RenderList& list, const GlDrawList& items, GlFrameStats& stats);
    /// A frame without the 3D views: the next frame samples its own map.
    void Skip() { last = {}; }
    /// The light-space matrix of the map the last Draw drew (identity when it drew none).
    const glm::mat4& lightViewProjection() const { return drawnViewProj; }

  private:
    /// A drawn map as the scene samples it.
    struct View {
        const GlShadowMap* map = nullptr;
        glm::mat4 lightViewProj{1};
        float texelWorld = 0;
    };
    /// Sets the light and, where there are casters, fits this frame's map; true when it is drawn.
    bool Prepare(const RenderList& list, const GlDrawList& items);
    /// Whether an item is drawn into the map: it casts, is opaque and lit, and the main view takes it.
    bool IsCaster(const GlDrawItem& item) const;
    void DrawMap(const GlDrawList& items, GlFrameStats& stats);

    Settings settings;
    GlProgram depthProgram;
    GLint depthLightViewProj = -1;
    std::array<GlShadowMap, 2> maps;  // the second only while maps are sampled a frame late
    int drawn = 0;                    // which map this frame draws
    glm::mat4 drawnViewProj{1};
    float drawnTexelWorld = 0;
    // The layers that cast: those the main view draws.
    uint32_t casterLayers = ~0u;
    View last;  // the map drawn the frame before (no map when it drew none)
    GlLighting lighting;
    GlBatcher batcher;
    std::vector<GlBatcher::Sorted> casters;
    std::vector<GlBatcher::Batch> batches;
};

}  // namespace eng
