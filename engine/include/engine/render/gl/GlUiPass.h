#pragma once
#include "engine/render/RenderList.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlSpriteProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"

namespace eng {

/// Draws the render list's UI batches, each clipped to its rectangle: a view's camera canvases on
/// their planes inside that view's pass (what stands nearer than the plane covers them), the screen
/// overlay over everything at the end. Behind an overlay that hides the whole screen nothing earlier
/// is drawn.
class GlUiPass {
  public:
    GlUiPass() = default;
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    /// Uploads the frame's UI vertices, once before any Draw.
    void Upload(const RenderList& list);
    /// Draws the batches of view `viewIndex` (-1: the overlay) into a framebuffer `scale` times the
    /// screen's size (`screenWidth` x `screenHeight` pixels, the units of the UI vertices).
    void Draw(const RenderList& list, int viewIndex, int screenWidth, int screenHeight, float scale,
              const GlSpriteProgram& sprites, GlTextureCache& textures, GlFrameStats& stats);

  private:
    GlStreamBuffer buffer;
};

}  // namespace eng
