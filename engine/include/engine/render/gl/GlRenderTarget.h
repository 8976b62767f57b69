#pragma once
#include <epoxy/gl.h>

namespace eng {

/// A multisampled colour and depth framebuffer the scene is drawn into, resolved onto the window's
/// framebuffer at the end of the frame. With fewer than two samples it is not used at all and the
/// scene goes straight to the window (software rasterisers pay several times over for samples).
class GlRenderTarget {
  public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    /// Makes the target match a size and sample count; false (logged) when the driver refuses it, in
    /// which case drawing goes to the window framebuffer.
    bool Ensure(int width, int height, int samples);
    /// Binds the framebuffer to draw the frame into (the target, or the window's).
    void Bind() const;
    /// Copies the multisampled image onto the window's framebuffer (nothing without samples).
    void Resolve() const;
    /// Samples per pixel in use (0: drawing goes straight to the window).
    int samples() const { return framebuffer ? sampleCount : 0; }

  private:
    void Release();
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0, sampleCount = 0;
    /// The last request the driver refused, so it is not retried (and logged) every frame.
    int refusedWidth = 0, refusedHeight = 0, refusedSamples = 0;
};

}  // namespace eng
