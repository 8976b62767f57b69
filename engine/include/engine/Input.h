#pragma once
#include <array>
#include <glm/glm.hpp>

namespace eng {

enum class KeyCode { None, Escape, Space, Return, F11, Count };

/// The primary pointer (mouse button 0 or the first touch) and keys, as of the current frame.
/// Back ends and tests feed it through the Inject calls before a frame; EndFrame clears the edges.
class Input {
public:
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && state.down; }
    static bool GetMouseButton(int button = 0) { return button == 0 && state.held; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && state.up; }
    /// Pointer position in pixels, origin at the lower-left of the window, y up.
    static glm::vec2 mousePosition() { return state.position; }
    static bool GetKeyDown(KeyCode k) { return state.keysDown[size_t(k)]; }
    static bool GetKey(KeyCode k) { return state.keysHeld[size_t(k)]; }
    static int touchCount() { return state.held ? 1 : 0; }

    static void InjectPointerMove(glm::vec2 position) { state.position = position; }
    static void InjectPointerDown(glm::vec2 position);
    static void InjectPointerUp(glm::vec2 position);
    static void InjectKeyDown(KeyCode k);
    static void InjectKeyUp(KeyCode k);
    /// Clears this frame's down/up edges; called after each frame.
    static void EndFrame();
    static void Reset() { state = {}; }

private:
    struct State {
        bool down = false, held = false, up = false;
        glm::vec2 position{0, 0};
        std::array<bool, size_t(KeyCode::Count)> keysDown{}, keysHeld{};
    };
    static State state;
};

}  // namespace eng
