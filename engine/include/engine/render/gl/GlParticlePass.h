#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlSpriteProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"

namespace eng {

/// Draws the particles one view sees as quads facing it, depth tested but not written: systems far
/// first, and within an alpha-blended system its particles far first (additive light does not care
/// about order). Neighbouring systems of one texture and blending share a draw.
class GlParticlePass {
  public:
    GlParticlePass() = default;
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    void Draw(const RenderView& view, const RenderList& list, const GlSpriteProgram& sprites,
              GlTextureCache& textures, GlFrameStats& stats);

  private:
    /// Index with its depth along the view.
    struct Ordered {
        float key = 0;
        uint32_t index = 0;
    };
    /// A run of particle quads sharing texture and blending.
    struct Run {
        GLuint texture = 0;
        bool filtered = true;
        bool additive = false;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    /// Appends one system's quads (its particles in front of the view) to the runs.
    void AddSystem(const RenderList& list, const RenderParticleSystem& system, const RenderView& view,
                   GlTextureCache& textures, GlFrameStats& stats);

    std::vector<Ordered> systemsByDepth, particleOrder;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Run> runs;
    GlStreamBuffer buffer;
};

}  // namespace eng
