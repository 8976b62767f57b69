#pragma once
#include "CommandLine.h"

namespace app {
/// Plays scenes in a window with sound, stepping the world by the real clock; returns the process exit
/// status. Honours --size, --seconds, --frames, --screenshot, --fps and --msaa.
int RunDesktop(const Options& options);
}  // namespace app
