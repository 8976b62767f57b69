#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

/// SDL's video subsystem, initialised while anyone holds it (falling back to the offscreen driver when
/// no display is reachable and no driver was asked for); every window holds it. Acquiring it before
/// the window lets other start-up run on a thread while the window opens: while it is held,
/// Window::Open and a window's destruction make no SDL_InitSubSystem or SDL_QuitSubSystem call
/// (SDL's subsystem bookkeeping is not thread-safe).
class VideoSubsystem {
  public:
    /// The one held already, or a newly initialised one; null with the reason in error when SDL video
    /// cannot be initialised. A new one starts SDL's events first, which opens SDL's D-Bus library (the
    /// only library video's start opens), then runs `beforeVideo`, then starts video: work started
    /// there (loading libraries on a thread) runs beside video's start without making it wait for the
    /// dynamic loader.
    static std::shared_ptr<VideoSubsystem> Acquire(std::string& error,
                                                   const std::function<void()>& beforeVideo = {});
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

  private:
    VideoSubsystem() = default;
    bool Init(std::string& error, const std::function<void()>& beforeVideo);
    bool initialised = false;
    bool events = false;
};

/// The desktop window and its OpenGL 3.3 core context, made through SDL2 with any video driver
/// (X11, Wayland, or the offscreen EGL driver when there is no display).
class Window {
  public:
    /// How the window is opened.
    struct Settings {
        /// Title bar text.
        std::string title = "Dalgona";
        /// Size in window coordinates (on high-DPI screens the drawable has more pixels).
        int width = 1080, height = 1920;
        /// The user may resize it.
        bool resizable = true;
        /// Swap on the display's refresh (adaptive when the driver has it).
        bool vsync = true;
        /// Keeps the window off the screen (tests).
        bool hidden = false;
    };

    /// Acquires SDL video (see VideoSubsystem), opens the window and makes its GL context current. Null with
    /// the reason in error when any step fails.
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The SDL window, for the event pump.
    SDL_Window* handle() const { return window; }
    /// Size of the GL drawable in pixels.
    glm::ivec2 DrawableSize() const;
    /// Size in window coordinates (what mouse events use).
    glm::ivec2 WindowSize() const;
    /// Switches between windowed and borderless desktop fullscreen.
    void ToggleFullscreen();
    /// True while in fullscreen.
    bool fullscreen() const { return isFullscreen; }
    /// Presents the frame drawn into the back buffer (offscreen: waits until it is drawn).
    void Swap();
    /// Whether swaps wait for the display's refresh.
    bool vsyncActive() const { return vsync; }
    /// GL_RENDERER of the context.
    const std::string& rendererName() const { return renderer; }
    /// True for Mesa's software rasterisers (llvmpipe, softpipe), where multisampling is costly.
    bool softwareRenderer() const;
    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    const std::string& videoDriver() const { return driver; }
    /// Pixels per inch of the window's display, scaled to drawable pixels; 96 when unknown.
    float Dpi() const;

  private:
    Window() = default;
    /// Released after the window and its context are gone.
    std::shared_ptr<VideoSubsystem> video;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isFullscreen = false;
    bool vsync = false;
    bool offscreen = false;
    std::string renderer;
    std::string driver;
};

}  // namespace eng
