#!/usr/bin/env bash
# Sets up the machine, builds everything in debug and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --preset debug -j "$(nproc)" --timeout 600
