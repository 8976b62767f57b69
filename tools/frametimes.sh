#!/usr/bin/env bash
# Frame-time figures of the window front end next to the reference probe, one size after the other in
# the same run and on the same display. Without a display it starts Xvfb.
#
#   bash tools/frametimes.sh [PROBE_DIR] [SIZE...]      (default sizes: 1280x720 1920x1080)
#
# PROBE_DIR is the folder holding the probe's `run` script (default: ../shared/tools/glprobe next to
# the checkout). Each size prints the probe's line, then the game's: the whole run, the pricking
# frames alone and the peak resident memory. The bot plays one round at 0.95 coverage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$root/../shared/tools/glprobe}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)
seconds=${SECONDS_PER_RUN:-40}

bin=${DALGONA_BIN:-$root/build/release/app/dalgona}
if [ ! -x "$bin" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target dalgona >/dev/null
fi

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:97
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid' EXIT
    sleep 1
fi

data=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid; rm -rf "$data"' EXIT
for size in "${sizes[@]}"; do
    echo "== $size"
    [ -x "$probe/run" ] && "$probe/run" "$size" | sed 's/^/probe  /'
    rm -rf "$data"/*
    /usr/bin/time -f "game   peak_rss_kb=%M" "$bin" --size "$size" --autoplay 0.95 --rounds 1 \
        --seconds "$seconds" --seed 1 --data-dir "$data" --fps 2>&1 |
        grep -E '^(fps|game)' | sed 's/^fps/game   fps/'
done
