#pragma once
#include "CommandLine.h"

namespace app {
/// Runs scenes without window or sound on a fixed 1/60 s step; returns the process exit status.
int RunHeadless(const Options& options);
}  // namespace app
