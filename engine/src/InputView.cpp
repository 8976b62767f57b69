/*
 * Tracks held state and one-frame edges for a pointer and keys; injections raise the edges, and
 * EndFrame clears them but keeps what is held.
 */
#include "engine/InputView.h"

namespace eng {

void InputView::InjectPointerDown(glm::vec2 at) {
    position = at;
    if (!held) down = true;
    held = true;
}

void InputView::InjectPointerUp(glm::vec2 at) {
    position = at;
    if (held) up = true;
    held = false;
}

void InputView::InjectKeyDown(KeyCode k) {
    // A repeated press while held raises no new edge.
    if (!keysHeld[size_t(k)]) keysDown[size_t(k)] = true;
    keysHeld[size_t(k)] = true;
}

void InputView::InjectKeyUp(KeyCode k) {
    keysHeld[size_t(k)] = false;
}

void InputView::EndFrame() {
    down = false;
    up = false;
    keysDown.fill(false);
}

}  // namespace eng
