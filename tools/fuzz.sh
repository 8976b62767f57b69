#!/usr/bin/env bash
# Runs libFuzzer targets: bash tools/fuzz.sh TARGET|all SECONDS
# TARGET is a file name under tests/fuzz/ without .cpp (scene, gltf, script, cmdline, prefs, ...);
# "all" runs every target one after another for SECONDS each. Builds the asan preset first (clang,
# address and undefined sanitizers, coverage for libFuzzer; FUZZ_NO_BUILD=1 skips that). The seed
# corpus tests/fuzz/corpus/TARGET stays as committed: new inputs go to build/asan/fuzz/TARGET/corpus,
# the log and any crashing input to build/asan/fuzz/TARGET/. Exit status 1 when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: tools/fuzz.sh TARGET|all SECONDS"
target=${1:?$usage}
seconds=${2:?$usage}

if [ "$target" = all ]; then
  targets=$(cd tests/fuzz && ls ./*.cpp | sed 's|^\./||; s/\.cpp$//')
else
  [ -f "tests/fuzz/$target.cpp" ] || { echo "error: no fuzz target '$target' (tests/fuzz/$target.cpp)" >&2; exit 2; }
  targets=$target
fi

if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  bash tools/setup.sh
  [ -f build/asan/CMakeCache.txt ] || cmake --preset asan >/dev/null
  # shellcheck disable=SC2046
  cmake --build --preset asan --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
fi

root=$PWD
status=0
for t in $targets; do
  work=$root/build/asan/fuzz/$t
  mkdir -p "$work/corpus"
  rc=0
  (cd "$work" && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
    LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" \
    "$root/build/asan/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 corpus "$root/tests/fuzz/corpus/$t" >log.txt 2>&1) || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -1)
  echo "fuzz: $t ${seconds}s, ${runs:-?} executions, corpus $(ls "$work/corpus" | wc -l) new inputs, exit $rc"
  if [ "$rc" != 0 ]; then
    grep -E '^==[0-9]+==|^SUMMARY|Test unit written|^[^ ]*ERROR' "$work/log.txt" | head -20 >&2 || true
    echo "fuzz: $t FAILED, log in $work/log.txt" >&2
    status=1
  fi
done
exit $status
