#!/usr/bin/env bash
# Fails when a tracked C++ source or header differs from what clang-format makes of it (.clang-format
# at the root); `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
