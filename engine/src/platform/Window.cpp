#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/FrameProfile.h"
#include "engine/Log.h"

namespace eng {

namespace {
std::weak_ptr<VideoSubsystem> heldVideo;
}  // namespace

std::shared_ptr<VideoSubsystem> VideoSubsystem::Acquire(std::string& error,
                                                        const std::function<void()>& beforeVideo) {
    if (std::shared_ptr<VideoSubsystem> held = heldVideo.lock()) return held;
    std::shared_ptr<VideoSubsystem> video(new VideoSubsystem());
    if (!video->Init(error, beforeVideo)) return nullptr;
    heldVideo = video;
    return video;
}

bool VideoSubsystem::Init(std::string& error, const std::function<void()>& beforeVideo) {
    // Every library opening and lookup waits while another thread loads a library; SDL makes its
    // D-Bus library's (some forty lookups) as its events start, and none after.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = "cannot initialise SDL events: " + std::string(SDL_GetError());
        return false;
    }
    events = true;
    if (beforeVideo) beforeVideo();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return initialised = true;
    error = SDL_GetError();
    // A machine without a display (a build server, a container) can still render through EGL; only
    // fall back when nobody chose a driver, so an explicit choice fails loudly.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) {
        error = "cannot initialise SDL video: " + error;
        return false;
    }
    Log::Warning("Window: no display reachable (" + error + "); rendering offscreen");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return initialised = true;
    error = "cannot initialise SDL video: " + error + "; offscreen driver: " + std::string(SDL_GetError());
    return false;
}

VideoSubsystem::~VideoSubsystem() {
    if (initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::unique_ptr<Window> Window::Open(const Settings& s, std::string& error) {
    if (s.width <= 0 || s.height <= 0) {
        error =
            "window size must be positive, got " + std::to_string(s.width) + "x" + std::to_string(s.height);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->video = VideoSubsystem::Acquire(error);
    if (!w->video) return nullptr;
    w->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Multisampling lives in the renderer's own framebuffer, decided once the renderer is known.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                 s.height, flags);
    if (!w->window) {
        error = "cannot open a window: " + std::string(SDL_GetError());
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = "cannot create an OpenGL 3.3 core context: " + std::string(SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, static_cast<SDL_GLContext>(w->context));
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    const GLubyte* name = glGetString(GL_RENDERER);
    w->renderer = name ? reinterpret_cast<const char*>(name) : "unknown";

    if (s.vsync) {
        if (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) w->vsync = true;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // An offscreen surface has no display to wait for, whatever the driver answers.
    w->offscreen = w->driver == "offscreen";
    if (w->offscreen) w->vsync = false;

    const glm::ivec2 d = w->DrawableSize();
    Log::Info("Window: " + w->driver + " driver, " + w->renderer + ", " + std::to_string(d.x) + "x" +
              std::to_string(d.y) + " pixels" + (w->vsync ? ", vsync" : ""));
    return w;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

void Window::ToggleFullscreen() {
    const bool target = !isFullscreen;
    if (SDL_SetWindowFullscreen(window, target ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: cannot switch fullscreen: " + std::string(SDL_GetError()));
        return;
    }
    isFullscreen = target;
}

void Window::Swap() {
    const FrameProfile::Scope phase(FramePhase::Swap);
    SDL_GL_SwapWindow(window);
    // An offscreen surface's swap presents nothing and waits for nothing, so a software rasteriser
    // would let frames pile up and then stall for hundreds of milliseconds at once. Finishing here
    // keeps frames steady and makes "shown" mean "drawn".
    if (offscreen) glFinish();
}

bool Window::softwareRenderer() const {
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

float Window::Dpi() const {
    const glm::ivec2 d = DrawableSize(), win = WindowSize();
    const float scale = win.x > 0 ? float(d.x) / float(win.x) : 1.0f;
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96.0f * scale;
}

}  // namespace eng
