/*
 * Brackets the drawing of the 3D scene: Begin picks and clears the image the cameras draw into,
 * and Finish brings it to the window. A scene held in a texture is stretched with a quad,
 * otherwise the target resolves itself. ClearWindow serves frames whose scene is skipped.
 */
#include "engine/render/gl/GlPresentPass.h"

#include <algorithm>
#include <cmath>

namespace eng {

// glClear obeys the scissor box and the write masks, so whatever an earlier pass left there is
// reset first.
void GlPresentPass::Clear() {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Returns the scale really in use, which drops to 1 when the target is refused; the caller must
// take its viewports from that. At 1920x1080 and 0.5 the scene is 960x540.
float GlPresentPass::Begin(int w, int h, float scale, int samples) {
    const int sceneW = std::max(1, int(std::lround(float(w) * scale)));
    const int sceneH = std::max(1, int(std::lround(float(h) * scale)));
    if (!target.Ensure(sceneW, sceneH, samples, w, h)) scale = 1.0f;
    target.Bind();
    glViewport(0, 0, target.active() ? sceneW : w, target.active() ? sceneH : h);
    Clear();
    return scale;
}

void GlPresentPass::Finish(int w, int h, const GlSpriteProgram& sprites) {
    if (const GLuint scene = target.colourTexture())
        Stretch(scene, w, h, sprites);
    else
        target.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlPresentPass::ClearWindow(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    Clear();
}

void GlPresentPass::Stretch(GLuint texture, int w, int h, const GlSpriteProgram& sprites) {
    // With an identity matrix these are clip-space corners. Here v runs upwards, as a rendered
    // image has its first row at the bottom.
    const UIVertex corners[4] = {{{-1, -1, 0}, {255, 255, 255, 255}, {0, 0}},
                                 {{1, -1, 0}, {255, 255, 255, 255}, {1, 0}},
                                 {{1, 1, 0}, {255, 255, 255, 255}, {1, 1}},
                                 {{-1, 1, 0}, {255, 255, 255, 255}, {0, 1}}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    quad.Upload(corners, 4, indices, 6);
    sprites.Use();
    sprites.SetMatrix(glm::mat4(1));
    glActiveTexture(GL_TEXTURE0 + GlSpriteProgram::kAlbedoUnit);
    sprites.BindStretched(texture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

}  // namespace eng
