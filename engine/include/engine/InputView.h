#pragma once
#include <array>
#include <glm/glm.hpp>

namespace eng {

enum class KeyCode { None, Escape, Space, Return, F11, Count };

/// One world's view of the primary pointer (mouse button 0 or the first touch) and the keys, as of
/// its current frame. Back ends and tests feed it before a frame; the world clears the edges after.
class InputView {
  public:
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && down; }
    bool GetMouseButton(int button = 0) const { return button == 0 && held; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && up; }
    /// Pointer position in pixels, origin at the lower-left of the window, y up.
    glm::vec2 mousePosition() const { return position; }
    bool GetKeyDown(KeyCode k) const { return keysDown[size_t(k)]; }
    bool GetKey(KeyCode k) const { return keysHeld[size_t(k)]; }
    int touchCount() const { return held ? 1 : 0; }

    void InjectPointerMove(glm::vec2 at) { position = at; }
    void InjectPointerDown(glm::vec2 at);
    void InjectPointerUp(glm::vec2 at);
    void InjectKeyDown(KeyCode k);
    void InjectKeyUp(KeyCode k);
    /// Clears this frame's down/up edges; called after each frame.
    void EndFrame();
    /// Nothing held, the pointer at the origin.
    void Reset() { *this = InputView(); }

  private:
    bool down = false, held = false, up = false;
    glm::vec2 position{0, 0};
    std::array<bool, size_t(KeyCode::Count)> keysDown{}, keysHeld{};
};

}  // namespace eng
