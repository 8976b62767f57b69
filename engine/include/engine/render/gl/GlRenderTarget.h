#pragma once
#include <epoxy/gl.h>

namespace eng {

/// A colour and depth framebuffer the scene is drawn into, multisampled or smaller than the window (or
/// both, where the driver allows), then copied onto the window's framebuffer. At the window's size
/// without samples it is not used at all and the scene goes straight to the window (software
/// rasterisers pay several times over for samples and for every pixel).
class GlRenderTarget {
  public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    /// Makes the target match a size and sample count for a window of windowWidth x windowHeight;
    /// false (logged) when the driver refuses it, in which case drawing goes to the window framebuffer.
    bool Ensure(int width, int height, int samples, int windowWidth, int windowHeight);
    /// Binds the framebuffer to draw the frame into (the target, or the window's).
    void Bind() const;
    /// Copies the image onto the whole window framebuffer (filtered when it is smaller); nothing when
    /// drawing went straight to the window.
    void Resolve() const;
    /// Samples per pixel in use (0: none).
    int samples() const { return framebuffer ? sampleCount : 0; }
    /// Whether a framebuffer of its own is in use.
    bool active() const { return framebuffer != 0; }
    /// The image as a texture (sRGB-encoded storage, linear filtering) when the target is a smaller
    /// one without multisampling, for the caller to stretch onto the window itself; 0 otherwise.
    GLuint colourTexture() const { return framebuffer && sampleCount == 0 ? colour : 0; }

  private:
    void Release();
    GLuint framebuffer = 0, colour = 0, depth = 0;  // colour is a texture without samples
    int width = 0, height = 0, sampleCount = 0;
    int windowWidth = 0, windowHeight = 0;
    /// The last request the driver refused, so it is not retried (and logged) every frame.
    int refusedWidth = 0, refusedHeight = 0, refusedSamples = 0;
};

}  // namespace eng
