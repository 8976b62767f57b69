#pragma once
#include <epoxy/gl.h>

namespace eng {

/// A square depth texture the shadow-casting light renders into, sampled with depth comparison and
/// bilinear filtering (four-tap hardware PCF per lookup). Outside the map everything reads as lit.
class GlShadowMap {
  public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// (Re)creates the map at a size in texels; false (logged) when the driver refuses the framebuffer.
    bool Ensure(int size);
    /// Binds the map's framebuffer and viewport for the depth pass and clears it.
    void BeginPass() const;
    /// The depth texture.
    GLuint texture() const { return depthTexture; }
    /// Texels along an edge (0 before Ensure).
    int size() const { return texels; }

  private:
    void Release();
    GLuint framebuffer = 0, depthTexture = 0;
    int texels = 0;
};

}  // namespace eng
