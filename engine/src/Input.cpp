#include "engine/Input.h"

namespace eng {

Input::State Input::state;

void Input::InjectPointerDown(glm::vec2 position) {
    state.position = position;
    if (!state.held) state.down = true;
    state.held = true;
}

void Input::InjectPointerUp(glm::vec2 position) {
    state.position = position;
    if (state.held) state.up = true;
    state.held = false;
}

void Input::InjectKeyDown(KeyCode k) {
    if (!state.keysHeld[size_t(k)]) state.keysDown[size_t(k)] = true;
    state.keysHeld[size_t(k)] = true;
}

void Input::InjectKeyUp(KeyCode k) { state.keysHeld[size_t(k)] = false; }

void Input::EndFrame() {
    state.down = false;
    state.up = false;
    state.keysDown.fill(false);
}

}  // namespace eng
