#!/usr/bin/env bash
# Builds the Debian package: a release build without the test suites and benchmarks, then CPack.
# The .deb lands in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALGONA_TESTS=OFF -DDALGONA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/dalgona_*.deb
