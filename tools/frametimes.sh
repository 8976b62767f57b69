#!/usr/bin/env bash
# Frame-time figures of the window front end next to the reference probe, one size after the other in
# the same run and on the same display. Without a display it starts Xvfb.
#
#   bash tools/frametimes.sh [PROBE_DIR] [SIZE...]      (default sizes: 1280x720 1920x1080)
#
# PROBE_DIR is the folder holding the probe's `run` script (default: ../shared/tools/glprobe next to
# the checkout, or next to the folder holding it). Each size prints the probe's line, then the game's:
# the whole run, the pricking frames alone (wall time, the main thread's CPU time and every thread's,
# by phase, the kinds of work done and the slowest 1 % by CPU time) and the peak resident memory. The
# bot plays one round at 0.95 coverage.
#
# Comparing two builds: DALGONA_BIN_B=/path/to/other/dalgona RUNS=5 runs the probe, the first binary
# and the second one after the other RUNS times per size, so the machine's load falls on all three
# alike, and ends with the median of each one's figures. A copy of a binary must stay in a build's
# app/ folder (it finds its content beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-}
if [ -z "$probe" ]; then
    probe=$root/../shared/tools/glprobe
    [ -d "$probe" ] || probe=$root/../../shared/tools/glprobe
fi
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)
seconds=${SECONDS_PER_RUN:-40}
runs=${RUNS:-1}

bin=${DALGONA_BIN:-$root/build/release/app/dalgona}
if [ ! -x "$bin" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target dalgona >/dev/null
fi
bins=("$bin")
[ -n "${DALGONA_BIN_B:-}" ] && bins+=("$DALGONA_BIN_B")
[ -x "$probe/run" ] || echo "no probe at $probe: the game's figures alone" >&2

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
    # A display number of its own: other runs on the machine may hold one.
    n=97
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
fi

data=$(mktemp -d)
log=$(mktemp)
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid; rm -rf "$data" "$log"' EXIT
for size in "${sizes[@]}"; do
    for ((run = 1; run <= runs; ++run)); do
        echo "== $size${DALGONA_BIN_B:+ run $run}"
        [ -x "$probe/run" ] && "$probe/run" "$size" | sed "s/^/$size probe  /" | tee -a "$log" | sed "s/^$size //"
        for ((b = 0; b < ${#bins[@]}; ++b)); do
            label=game
            [ ${#bins[@]} -gt 1 ] && label=game$b
            rm -rf "${data:?}"/*
            # A run that fails is reported and the others go on.
            { /usr/bin/time -f "game   peak_rss_kb=%M" "${bins[$b]}" --size "$size" --autoplay 0.95 --rounds 1 \
                --seconds "$seconds" --seed 1 --data-dir "$data" --fps 2>&1 || echo "game   failed: exit $?"; } |
                grep -E '^(fps|game|error)' | sed "s/^fps/$label   fps/; s/^game /$label /" | sed "s/^/$size /" |
                tee -a "$log" | sed "s/^$size //"
        done
    done
done
if [ "$runs" -gt 1 ]; then
    echo "== medians over $runs runs (pricking: wall median, wall p99, main-thread CPU median, CPU p99)"
    for size in "${sizes[@]}"; do
        python3 - "$log" "$size" "${#bins[@]}" <<'EOF'
import re, statistics, sys
log, size, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = open(log).read().splitlines()
def field(line, name):
    m = re.search(r'\b' + name + r'=([0-9.]+)', line)
    return float(m.group(1)) if m else None
med = lambda xs: statistics.median(xs) if xs else float('nan')
probe = med([field(l, 'median_ms') for l in lines if l.startswith(size + ' probe ') and 'frames=' in l])
print('%s probe: median_ms=%.3f' % (size, probe))
labels = ['game'] if count == 1 else ['game%d' % b for b in range(count)]
for label in labels:
    wall = [l for l in lines if l.startswith(size + ' ' + label + ' ') and 'fps_pricking:' in l]
    cpu = [l for l in lines if l.startswith(size + ' ' + label + ' ') and 'fps_cpu:' in l]
    wall50, wall99 = med([field(l, 'median_ms') for l in wall]), med([field(l, 'p99_ms') for l in wall])
    cpu50, cpu99 = med([field(l, 'median_ms') for l in cpu]), med([field(l, 'p99_ms') for l in cpu])
    print('%s %s: wall_median_ms=%.3f (%.2fx the probe) wall_p99_ms=%.3f (%.2fx its median) '
          'cpu_median_ms=%.3f cpu_p99_ms=%.3f (%.2fx its median)' % (
              size, label, wall50, wall50 / probe, wall99, wall99 / wall50, cpu50, cpu99, cpu99 / cpu50))
EOF
    done
fi
