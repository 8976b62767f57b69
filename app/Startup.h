#pragma once
#include <string>

#include "CommandLine.h"

namespace app {

/// The scene the game starts with when no --scene is given.
inline constexpr const char* kGameScene = "scenes/Game.json";

/// Points the data folder at --data-dir (when given) and says where the preference store lives.
std::string UseDataFolder(const Options& options);

/// Starts this run's log file in the state folder (the previous run's is kept as dalgona.log.old);
/// says where it is, or nothing when no state folder can be made.
std::string StartLogFile();

/// Opens the preference store at path; one that cannot be used is logged and the settings last for
/// this run only. It may run on another thread while nothing else uses the store (a first start
/// creates it, flushing to disk several times).
void OpenPreferences(const std::string& path);

/// Start-up before the scene, shared by the desktop and headless front ends: component types, the
/// random seed, the screen size, the data folder and preference store (unless `preferencesOpened`
/// says the caller did both) and the options the services read. False with the reason on a bad option.
bool PrepareRun(const Options& options, std::string& error, bool preferencesOpened = false);

/// The scene file the run starts with.
std::string SceneToLoad(const Options& options);

/// PrepareRun, then the scene. False with the reason when either fails (nothing of the scene is left
/// in the world).
bool StartUp(const Options& options, std::string& error, bool preferencesOpened = false);

}  // namespace app
