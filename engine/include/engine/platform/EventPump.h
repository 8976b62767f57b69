#pragma once
#include <cstdint>
#include <glm/glm.hpp>

union SDL_Event;

namespace eng {

class Window;

/// Turns SDL's events into the engine's input (the primary pointer from mouse button 0 or the first
/// touch, key codes), quit requests, fullscreen toggles (F11) and screen size changes.
class EventPump {
  public:
    explicit EventPump(Window& window);

    /// Drains every pending event; call once before each frame.
    void Poll();
    /// Applies one event.
    void Handle(const SDL_Event& event);

    /// False after the window lost the keyboard focus, until it gets it back.
    bool focused() const { return hasFocus; }
    /// True while the window is minimised (nothing to draw).
    bool minimized() const { return isMinimized; }

    /// A window-coordinate point (origin top-left, y down) to engine pixels (origin lower-left, y up)
    /// at the centre of the pixel it falls on.
    static glm::vec2 WindowToPixels(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    /// A touch point (0..1 across the window, y down) to engine pixels.
    static glm::vec2 TouchToPixels(glm::vec2 normalized, glm::ivec2 drawableSize);

  private:
    /// Makes Screen follow the drawable size.
    void RefreshScreen();

    Window& window;
    bool hasFocus = true;
    bool isMinimized = false;
    /// The finger that drives the pointer, while one is down.
    bool touching = false;
    int64_t touchFinger = 0;
};

}  // namespace eng
