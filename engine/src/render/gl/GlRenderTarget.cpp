#include "engine/render/gl/GlRenderTarget.h"

#include "engine/Log.h"

namespace eng {

GlRenderTarget::~GlRenderTarget() {
    Release();
}

void GlRenderTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
}

bool GlRenderTarget::Ensure(int w, int h, int samples, int windowW, int windowH) {
    samples = samples < 2 ? 0 : samples;
    windowWidth = windowW;
    windowHeight = windowH;
    if (samples == 0 && w == windowW && h == windowH) {
        Release();
        sampleCount = 0;
        return true;
    }
    if (framebuffer && w == width && h == height && samples == sampleCount) return true;
    if (w == refusedWidth && h == refusedHeight && samples == refusedSamples) return false;
    Release();
    width = w;
    height = h;
    sampleCount = samples;
    // Samples 0 makes plain storage.
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: a " + std::to_string(w) + "x" + std::to_string(h) + " framebuffer with " +
                   std::to_string(samples) + " samples is incomplete (status " + std::to_string(status) +
                   "); drawing straight to the window");
        Release();
        sampleCount = 0;
        refusedWidth = w;
        refusedHeight = h;
        refusedSamples = samples;
        return false;
    }
    return true;
}

void GlRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlRenderTarget::Resolve() const {
    if (!framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    const bool sameSize = width == windowWidth && height == windowHeight;
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
