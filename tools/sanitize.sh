#!/usr/bin/env bash
# Builds the asan preset (clang with address, undefined-behaviour and leak checks) and runs the whole
# test suite under it, then every fuzz target for a short while on its seed corpus:
#   bash tools/sanitize.sh [FUZZ_SECONDS]      (default 30; 0 skips the fuzzers)
# Leaks inside third-party libraries are suppressed by tools/lsan.supp; a leak of our own fails.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-30}
bash tools/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset asan -j "$(nproc)" --timeout 900
if [ "$fuzz_seconds" != 0 ]; then
  FUZZ_NO_BUILD=1 bash tools/fuzz.sh all "$fuzz_seconds"
fi
