#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FrameProfile.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace eng {

namespace {

GlShadowPass::Settings ShadowSettings(const GlRenderer::Settings& s) {
    GlShadowPass::Settings out;
    out.mapSize = s.shadowMapSize;
    out.distance = s.shadowDistance;
    out.oneFrameLate = s.shadowMapOneFrameLate;
    out.mergeSmallObjects = s.mergeSmallObjects;
    return out;
}

GlSurfacePass::Settings SurfaceSettings(const GlRenderer::Settings& s) {
    GlSurfacePass::Settings out;
    out.softShadowLookups = s.softShadowLookups;
    out.flushTriangles = s.flushTriangles;
    out.mergeSmallObjects = s.mergeSmallObjects;
    return out;
}

}  // namespace

GlRenderer::GlRenderer(const Settings& s)
    : settings(s), shadows(ShadowSettings(s)), surfaces(SurfaceSettings(s)) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(const Settings& settings, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(settings));
    if (!r->Build(error)) return nullptr;
    return r;
}

bool GlRenderer::Build(std::string& error) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (settings.msaaSamples > maxSamples) {
        Log::Warning("Renderer: " + std::to_string(settings.msaaSamples) +
                     "x multisampling asked, the driver allows " + std::to_string(maxSamples) + "x");
        settings.msaaSamples = maxSamples;
    }
    if (!shadows.Build(error) || !sprites.Build(error)) return false;
    glUseProgram(0);
    textures.Init();
    CheckErrors("start-up");
    return true;
}

void GlRenderer::CheckErrors(const char* where) {
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        // A driver error tends to repeat every frame; the first few say enough.
        if (errorReports < 8) {
            ++errorReports;
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
            Log::Error(std::string("Renderer: OpenGL error ") + code + " during " + where);
        }
    }
}

void GlRenderer::DrawView(const RenderList& list, int viewIndex, const GlLighting& lighting) {
    const RenderView& view = list.views[size_t(viewIndex)];
    const int sw = std::max(1, int(std::lround(float(Screen::width()) * currentSceneScale)));
    const int sh = std::max(1, int(std::lround(float(Screen::height()) * currentSceneScale)));
    const glm::vec4 r = view.pixelRect * currentSceneScale;
    const int x = std::max(0, int(std::lround(r.x))), y = std::max(0, int(std::lround(r.y)));
    const int x1 = std::min(sw, int(std::lround(r.x + r.z))), y1 = std::min(sh, int(std::lround(r.y + r.w)));
    if (x1 <= x || y1 <= y) return;
    ++frameStats.cameras;
    // The viewport is the whole rect even where it leaves the screen, so the projection is not squeezed.
    glViewport(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.z)), int(std::lround(r.w)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, x1 - x, y1 - y);
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        // Without a sky to draw, a sky-clearing camera paints its background colour.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const glm::vec4& c = view.backgroundColor;
            glClearColor(c.x, c.y, c.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    surfaces.Draw(view, drawList, lighting, list.environment, textures, frameStats);
    particles.Draw(view, list, sprites, textures, frameStats);
    ui.Draw(list, viewIndex, Screen::width(), Screen::height(), currentSceneScale, sprites, textures,
            frameStats);
}

void GlRenderer::DrawScene(const RenderList& list, int w, int h) {
    const GlLighting& lighting = shadows.Draw(list, drawList, frameStats);
    currentSceneScale = present.Begin(w, h, currentSceneScale, settings.msaaSamples);
    for (size_t i = 0; i < list.views.size(); ++i) DrawView(list, int(i), lighting);
    present.Finish(w, h, sprites);
}

void GlRenderer::Render() {
    if (Screen::width() <= 0 || Screen::height() <= 0) {
        frameStats = {};
        return;
    }
    // The last frame's list lets go of its meshes first, so the copies of meshes gone since are freed.
    frameList.Clear();
    meshes.CollectGarbage();
    textures.CollectGarbage();
    if (World::HasCurrent()) World::Current().Renderables().Extract(frameList);
    Render(frameList);
}

void GlRenderer::Render(const RenderList& list) {
    const FrameProfile::Scope phase(FramePhase::Submit);
    frameStats = {};
    surfaces.BeginFrame();  // the frame before ended with the swap's flush
    const int w = Screen::width(), h = Screen::height();
    if (w <= 0 || h <= 0) return;
    drawList.Build(list, meshes);
    ui.Upload(list);

    // The scene may be drawn smaller than the window and stretched onto it (a pixel budget for
    // software rasterisers, where every pixel is paid for); overlay UI is drawn at full size after.
    // A multisampled image cannot be stretched while it is resolved, so samples keep the full size.
    currentSceneScale = 1.0f;
    if (settings.scenePixelBudget > 0 && settings.msaaSamples < 2 &&
        double(w) * double(h) > double(settings.scenePixelBudget))
        currentSceneScale = float(std::sqrt(double(settings.scenePixelBudget) / (double(w) * double(h))));

    // Behind an opaque overlay over the whole screen (a splash screen, say) the 3D views cannot be
    // seen and are not drawn, except in the second such frame in a row: the driver then prepares
    // what they need (a software rasteriser compiles its shaders) while they are hidden rather than
    // in the frame they show again.
    hiddenSceneFrames = list.ui.coversScreen ? hiddenSceneFrames + 1 : 0;
    frameStats.sceneSkipped = list.ui.coversScreen && hiddenSceneFrames != 2;
    if (frameStats.sceneSkipped) {
        shadows.Skip();
        present.ClearWindow(w, h);
    } else {
        DrawScene(list, w, h);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ui.Draw(list, -1, w, h, 1.0f, sprites, textures, frameStats);

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    sprites.UnbindSampler();
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckErrors("a frame");
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(GLenum(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, rgb.data() + size_t(y) * row);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
