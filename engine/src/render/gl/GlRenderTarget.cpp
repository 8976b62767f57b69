/*
 * Owns the offscreen image the scene is drawn into when it is multisampled or differs in size from
 * the window. Ensure must run first: it creates, reuses or drops the image, and Bind then selects
 * it, or the window's framebuffer when there is none. Resolve copies the result to the window.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include "engine/Log.h"

namespace eng {

GlRenderTarget::~GlRenderTarget() {
    Release();
}

// The colour name is a texture or a renderbuffer depending on sampleCount, so that field must
// still describe the old image when this runs. Callers change it only afterwards.
void GlRenderTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour && sampleCount == 0)
        glDeleteTextures(1, &colour);
    else if (colour)
        glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
}

bool GlRenderTarget::Ensure(int w, int h, int samples, int windowW, int windowH) {
    // One sample is the same as none, so 1 becomes 0 here.
    samples = samples < 2 ? 0 : samples;
    // Stored ahead of the early returns, because Resolve needs the current window size even when
    // the image is reused.
    windowWidth = windowW;
    windowHeight = windowH;
    // A plain image of the window's own size gains nothing, so the scene goes straight to the
    // window.
    if (samples == 0 && w == windowW && h == windowH) {
        Release();
        sampleCount = 0;
        return true;
    }
    if (framebuffer && w == width && h == height && samples == sampleCount) return true;
    // The last combination the driver refused is not tried again, so the error is not logged each
    // frame.
    if (w == refusedWidth && h == refusedHeight && samples == refusedSamples) return false;
    Release();
    width = w;
    height = h;
    sampleCount = samples;
    if (samples == 0) {
        // A smaller image is stretched by drawing it, not by a blit: a software rasteriser builds a
        // shader of its own for a scaling blit, about 100 ms at the first frame. sRGB storage (written
        // as is, with framebuffer sRGB off) reads back right through either way of sampling UI texels.
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Zero samples gives ordinary storage. Depth and colour must have equal sample counts or the
    // framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (samples == 0)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    else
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
    // Without an image of its own the scene is already in the window.
    if (!framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would clip the blit as well, and a camera may have left one set.
    glDisable(GL_SCISSOR_TEST);
    const bool sameSize = width == windowWidth && height == windowHeight;
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
