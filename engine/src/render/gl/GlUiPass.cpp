/*
 * Draws the UI batches that belong to one target: the screen overlay when viewIndex is negative,
 * otherwise the canvases of that camera view. Upload sends the whole list's geometry once, and
 * Draw can then run for each target, picking out its batches by index range. Each batch is clipped
 * with the scissor rectangle and placed at one constant depth.
 */
#include "engine/render/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace eng {

void GlUiPass::Upload(const RenderList& list) {
    const UiDrawList& ui = list.ui;
    buffer.Upload(ui.vertices.data(), ui.vertices.size(), ui.indices.data(), ui.indices.size());
}

void GlUiPass::Draw(const RenderList& list, int viewIndex, int w, int h, float scale,
                    const GlSpriteProgram& sprites, GlTextureCache& textures, GlFrameStats& stats) {
    const UiDrawList& ui = list.ui;
    if (ui.batches.empty()) return;
    const RenderView* view = viewIndex >= 0 ? &list.views[size_t(viewIndex)] : nullptr;
    // UI vertices are in screen pixels; the framebuffer may be a scaled-down one (the scene's).
    const int fw = std::max(1, int(std::lround(float(w) * scale))),
              fh = std::max(1, int(std::lround(float(h) * scale)));
    glm::ivec4 area(0, 0, fw, fh);
    float depth = 0;
    if (view) {
        const glm::vec4 r = view->pixelRect * scale;
        area = glm::ivec4(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.z)),
                          int(std::lround(r.w)));
    }
    bool started = false;
    // What an overlay covering the screen hides is not drawn.
    const size_t first = !view && ui.coversScreen ? ui.firstVisibleBatch : 0;
    for (size_t i = first; i < ui.batches.size(); ++i) {
        const UiDrawBatch& b = ui.batches[i];
        // A list made without targets draws everything as overlay.
        const RenderUiTarget target = i < list.uiTargets.size() ? list.uiTargets[i] : RenderUiTarget{};
        if (!b.indexCount || target.view != viewIndex) continue;
        // Clip to the batch's rectangle, within the camera's part of the screen.
        const glm::vec4 clip = b.clipRect * scale;
        // Rounding outwards keeps partly covered edge pixels: x 10.4 with width 5.2 spans 10 to
        // 16.
        const int x0 = std::max(int(std::floor(clip.x)), area.x);
        const int y0 = std::max(int(std::floor(clip.y)), area.y);
        const int x1 = std::min(int(std::ceil(clip.x + clip.z)), area.x + area.z);
        const int y1 = std::min(int(std::ceil(clip.y + clip.w)), area.y + area.w);
        if (x1 <= x0 || y1 <= y0) continue;
        // State is set only once a batch survives the tests, so a target with nothing to draw
        // leaves GL untouched.
        if (!started) {
            started = true;
            glViewport(0, 0, fw, fh);
            sprites.Use();
            buffer.Bind();
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glEnable(GL_SCISSOR_TEST);
            glActiveTexture(GL_TEXTURE0 + GlSpriteProgram::kAlbedoUnit);
            if (view) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        if (view) {
            // A camera canvas lies on a plane in the scene: things nearer than it cover it.
            const float d = std::clamp(target.planeDistance, view->nearClip * 1.001f, view->farClip * 0.999f);
            const glm::vec4 clipped = view->projection * glm::vec4(0, 0, -d, 1);
            depth = clipped.w != 0 ? clipped.z / clipped.w : 0;
        }
        glm::mat4 toClip(1);
        // Uses the unscaled size because the vertices do; the viewport does the scaling. With w =
        // 800, x = 200 maps to 200 * 2 / 800 - 1 = -0.5.
        toClip[0][0] = 2.0f / float(w);
        toClip[1][1] = 2.0f / float(h);
        // Drops the vertex's own z, leaving the depth in the translation column for the whole
        // batch.
        toClip[2][2] = 0;
        toClip[3] = glm::vec4(-1, -1, depth, 1);
        sprites.SetMatrix(toClip);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        const GLuint texture = textures.Get(b.texture, textures.white());
        // The white test comes first because b.texture may be null, and Get then returns white.
        sprites.BindTexture(texture, texture != textures.white() && b.texture->filter);
        // With an index buffer bound, the pointer argument is a byte offset: firstIndex 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
        ++stats.uiBatches;
    }
}

}  // namespace eng
