#pragma once
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlSpriteProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"

namespace eng {

/// Where the 3D views are drawn and how they reach the window: straight into the window's
/// framebuffer, or into a target of their own (multisampled, or smaller than the window) that is
/// then resolved or stretched onto it, under the overlay UI drawn at full size after.
class GlPresentPass {
  public:
    GlPresentPass() = default;
    GlPresentPass(const GlPresentPass&) = delete;
    GlPresentPass& operator=(const GlPresentPass&) = delete;

    /// Binds and clears the framebuffer the views of a `width` x `height` window draw into at
    /// `scale` times its size with `samples` per pixel; returns the scale in effect (1 when the
    /// driver refused a target of that size).
    float Begin(int width, int height, float scale, int samples);
    /// Puts the views' image onto the window framebuffer and leaves that bound.
    void Finish(int width, int height, const GlSpriteProgram& sprites);
    /// Binds the window framebuffer and clears it to black (a frame without 3D views).
    void ClearWindow(int width, int height);
    /// Multisampling in use (0 when off).
    int samples() const { return target.samples(); }

  private:
    /// Clears colour and depth of the bound framebuffer's viewport to black.
    static void Clear();
    /// Draws a texture over the whole window, filtered.
    void Stretch(GLuint texture, int width, int height, const GlSpriteProgram& sprites);

    GlRenderTarget target;
    GlStreamBuffer quad;
};

}  // namespace eng
