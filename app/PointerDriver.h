#pragma once
#include <glm/glm.hpp>
#include <string>

namespace eng {
class GameObject;
}

namespace app {

/// Input injection in window pixels (origin top-left, y down, as --size gives the window), shared by
/// the input script and the bot; converts to the engine's pointer (origin lower-left).
class PointerDriver {
  public:
    static void Down(glm::vec2 windowPixel);
    static void Move(glm::vec2 windowPixel);
    static void Up(glm::vec2 windowPixel);
    /// The active UI object with that name (depth-first over the world), or null.
    static eng::GameObject* FindActiveUi(const std::string& name);
    /// Whether a press at the UI object's centre would reach it (nothing drawn over it there).
    static bool Reachable(eng::GameObject* ui);
    /// Window pixel at the centre of a UI object's rectangle.
    static glm::vec2 CentreOf(eng::GameObject* ui);
    /// Window pixel of a world point seen by the main camera; false when there is no camera.
    static bool WorldToWindow(const glm::vec3& world, glm::vec2& out);
};

}  // namespace app
