#pragma once
#include <glm/glm.hpp>

#include "engine/InputView.h"

namespace eng {

/// The primary pointer (mouse button 0 or the first touch) and keys of the current world (see
/// InputView and World::Scope), as of its current frame. Back ends and tests feed it through the
/// Inject calls before a frame, which need a current world; with none current, reads see nothing.
class Input {
  public:
    static bool GetMouseButtonDown(int button = 0) { return View().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button = 0) { return View().GetMouseButton(button); }
    static bool GetMouseButtonUp(int button = 0) { return View().GetMouseButtonUp(button); }
    /// Pointer position in pixels, origin at the lower-left of the window, y up.
    static glm::vec2 mousePosition() { return View().mousePosition(); }
    static bool GetKeyDown(KeyCode k) { return View().GetKeyDown(k); }
    static bool GetKey(KeyCode k) { return View().GetKey(k); }
    static int touchCount() { return View().touchCount(); }

    static void InjectPointerMove(glm::vec2 position) { Target().InjectPointerMove(position); }
    static void InjectPointerDown(glm::vec2 position) { Target().InjectPointerDown(position); }
    static void InjectPointerUp(glm::vec2 position) { Target().InjectPointerUp(position); }
    static void InjectKeyDown(KeyCode k) { Target().InjectKeyDown(k); }
    static void InjectKeyUp(KeyCode k) { Target().InjectKeyUp(k); }
    static void Reset() { Target().Reset(); }

  private:
    static const InputView& View();
    static InputView& Target();
};

}  // namespace eng
