#!/usr/bin/env bash
# Builds the asan preset (clang with address, undefined-behaviour and leak checks) and runs the test
# suite under it, then every fuzz target for a short while on its seed corpus:
#   bash tools/sanitize.sh [FUZZ_SECONDS] [TEST_REGEX]   (default 30; 0 skips the fuzzers; the regex
#                                                         picks tests as ctest -R does, default all)
# Leaks inside third-party libraries are suppressed by tools/lsan.supp; a leak of our own fails.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-30}
tests=${2:-}
bash tools/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
# Libraries dlopen'd and closed again before exit (Mesa's drivers, SDL's back ends) would leave the
# leak checker frames of "<unknown module>" that no suppression can name: in these runs nothing is
# ever unloaded. Plain C without sanitizers, so the shell and other helpers load it too.
keep=$PWD/build/asan/libkeep-modules-loaded.so
cc -shared -fPIC -O2 -o "$keep" tools/sanitize/keep-modules-loaded.c
export LD_PRELOAD=$keep
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset asan -j "$(nproc)" --timeout 900 ${tests:+-R "$tests"}
if [ "$fuzz_seconds" != 0 ]; then
  FUZZ_NO_BUILD=1 bash tools/fuzz.sh all "$fuzz_seconds"
fi
