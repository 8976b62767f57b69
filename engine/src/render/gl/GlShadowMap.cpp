/*
 * Owns a square depth texture and the framebuffer that fills it. Ensure must succeed before
 * BeginPass, which binds and clears the map for the casters. The texture is set up for comparison,
 * so the surface shader reads how lit a point is, not a depth.
 */
#include "engine/render/gl/GlShadowMap.h"

#include "engine/Log.h"

namespace eng {

GlShadowMap::~GlShadowMap() {
    Release();
}

void GlShadowMap::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
    framebuffer = depthTexture = 0;
    texels = 0;
}

bool GlShadowMap::Ensure(int size) {
    // After Release the size is 0, so the framebuffer test keeps a request for size 0 from passing
    // as ready.
    if (size == texels && framebuffer) return true;
    Release();
    if (size <= 0) return false;
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // With comparison on, linear filtering blends four pass-or-fail results, not four depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Lookups outside the map find the farthest depth, pass the comparison and count as lit.
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    // There is no colour attachment, so none may be named for drawing or reading.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the shadow map framebuffer is incomplete (status " + std::to_string(status) +
                   "); shadows are off");
        Release();
        return false;
    }
    texels = size;
    return true;
}

void GlShadowMap::BeginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, texels, texels);
    // Both the scissor box and the depth mask would otherwise limit the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace eng
