#pragma once
#include <string>

#include "CommandLine.h"

namespace app {

/// The scene the game starts with when no --scene is given.
inline constexpr const char* kGameScene = "scenes/Game.json";

/// Start-up shared by the desktop and headless front ends: component types, the random seed, the
/// screen size, the data folder and preference store, then the scene. False with the reason when the
/// scene cannot load (nothing of it is left in the world).
bool StartUp(const Options& options, std::string& error);

}  // namespace app
