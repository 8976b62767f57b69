/*
 * Google Test fixture and small helpers for drawing a tiny 3D scene with OpenGL and checking the
 * colours that come out. SetUp opens the window first, then builds the renderer on its context,
 * then the world, and TearDown releases them in the reverse order. A test fills the world through
 * the static makers, calls Draw to step, render and copy the picture into `frame`, then samples it
 * with Pixel and compares with Near. The global screen size and render settings are shared with
 * other tests, so TearDown puts the size back and resets the settings.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/TestSupport.h"

namespace gltest {

/// A hidden offscreen window with a renderer and a fresh world at a small screen size. Tests skip
/// (with the reason) when no GL context can be made at all.
struct GlWorld : ::testing::Test {
    static constexpr int kWidth = 320, kHeight = 240;

    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::GlRenderer> renderer;
    std::unique_ptr<testsupport::WorldFixture> scene;
    // Read when the fixture is constructed, before SetUp changes the global size, so TearDown can
    // restore it.
    int savedW = eng::Screen::width(), savedH = eng::Screen::height();
    std::vector<uint8_t> frame;
    int frameW = 0, frameH = 0;

    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. This has to come
        // before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::Window::Settings ws;
        ws.width = kWidth;
        ws.height = kHeight;
        ws.hidden = true;
        ws.vsync = false;
        std::string error;
        window = eng::Window::Open(ws, error);
        // The skip returns from SetUp with renderer and scene still null. TearDown runs even so,
        // and resetting null pointers does nothing.
        if (!window) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        const glm::ivec2 d = window->DrawableSize();
        eng::Screen::SetSize(d.x, d.y);
        eng::GlRenderer::Settings rs;
        rs.shadowMapSize = 1024;
        UseRenderer(rs);
        scene = std::make_unique<testsupport::WorldFixture>();
        eng::RenderSettings::Reset();
    }

    /// Replaces the renderer with one built with other settings.
    void UseRenderer(const eng::GlRenderer::Settings& rs) {
        std::string error;
        // The old renderer is destroyed before the new one is created, so two never share the
        // context.
        renderer.reset();
        renderer = eng::GlRenderer::Create(rs, error);
        ASSERT_TRUE(renderer) << error;
    }

    void TearDown() override {
        // The renderer goes before the window because its GL objects belong to the window's
        // context.
        scene.reset();
        renderer.reset();
        window.reset();
        eng::Screen::SetSize(savedW, savedH);
        eng::RenderSettings::Reset();
    }

    /// Steps the world once, draws and reads the frame back.
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene->world.Step(1.0 / 60.0);
            renderer->Render();
        }
        // Read before Swap, since the back buffer's contents are undefined after it. With several
        // frames only the last one is read.
        ASSERT_TRUE(renderer->ReadPixels(frame, frameW, frameH));
        window->Swap();
    }

    /// The drawn colour at a screen point (pixels, origin lower-left).
    glm::ivec3 Pixel(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, frameW - 1), y = std::clamp(int(p.y), 0, frameH - 1);
        // Rows are stored top first with three bytes per pixel, so y is flipped. At 320x240 the
        // point (10, 0) is in row 239, at byte (239 * 320 + 10) * 3 = 229470.
        const uint8_t* px = frame.data() + (size_t(frameH - 1 - y) * size_t(frameW) + size_t(x)) * 3;
        return {px[0], px[1], px[2]};
    }

    static eng::Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, glm::vec4 background = {0, 0, 0, 1}) {
        eng::GameObject* o = eng::GameObject::Create("Main Camera");
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        auto* c = o->AddComponent<eng::Camera>();
        c->clearFlags = eng::CameraClearFlags::SolidColor;
        c->backgroundColor = background;
        return c;
    }

    static eng::Light* MakeSun(glm::vec3 euler, eng::LightShadows shadows = eng::LightShadows::None) {
        eng::GameObject* o = eng::GameObject::Create("Sun");
        o->transform()->SetEulerAngles(euler);
        auto* l = o->AddComponent<eng::Light>();
        l->shadows = shadows;
        return l;
    }

    static std::shared_ptr<eng::Material> MakeMaterial(glm::vec4 color, bool unlit,
                                                       bool transparent = false) {
        auto m = std::make_shared<eng::Material>();
        m->color = color;
        m->unlit = unlit;
        m->transparent = transparent;
        return m;
    }

    // Both pointers are taken by value and moved into the components; pass copies to share one
    // mesh or material between objects.
    static eng::GameObject* MakeMesh(const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                                     std::shared_ptr<eng::Material> material, glm::vec3 position,
                                     glm::vec3 scale = glm::vec3(1)) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->transform()->SetLocalScale(scale);
        o->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
        o->AddComponent<eng::MeshRenderer>()->material = std::move(material);
        return o;
    }
};

/// True when two colours differ by at most `tolerance` in every channel.
inline bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
    // Signed channels keep the subtraction from wrapping. With the default tolerance (10, 20, 30)
    // and (13, 20, 26) are not near, because blue differs by 4.
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

/// A colour for assertion messages.
inline std::string Str(glm::ivec3 c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

}  // namespace gltest
