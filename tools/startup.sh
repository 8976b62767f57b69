#!/usr/bin/env bash
# Time to the first frame of the window front end next to the reference probe's start-up, over several
# alternating runs (single start-ups scatter widely on a busy machine). Without a display it starts Xvfb.
#
#   bash tools/startup.sh [PROBE_DIR] [SIZE] [RUNS]      (defaults: ../shared/tools/glprobe 1280x720 15)
#
# Prints the median of each: the probe's start-up (its four phases from its main to its first frame
# shown), the game's first frame from process start (what --fps reports) and from its main (the
# probe's own measure), and the game's start-up milestones.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$root/../shared/tools/glprobe}
size=${2:-1280x720}
runs=${3:-15}
bin=${DALGONA_BIN:-$root/build/release/app/dalgona}
if [ ! -x "$bin" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target dalgona >/dev/null
fi
xvfb_pid=
data=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid; rm -rf "$data"' EXIT
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:96
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
fi
: >"$data/probe"
: >"$data/game"
for _ in $(seq "$runs"); do
    if [ -x "$probe/run" ]; then
        "$probe/run" "$size" | sed -n 's/^startup_in_main_ms: //p' |
            awk '{s=0; for (i=1;i<=NF;i++) {split($i,a,"="); s+=a[2]}; print s}' >>"$data/probe"
    fi
    rm -rf "$data/d"
    "$bin" --size "$size" --frames 3 --fps --data-dir "$data/d" 2>/dev/null |
        awk '/^fps:/ {for (i=1;i<=NF;i++) if ($i ~ /^first_frame_ms=/) {split($i,a,"="); f=a[2]}}
             /^fps_startup:/ {line=$0; for (i=2;i<=NF;i++) if ($i ~ /^main_ms=/) {split($i,a,"="); m=a[2]}}
             END {print f, f-m, line}' >>"$data/game"
done
median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "n/a"}'; }
echo "== $size, $runs runs (medians)"
echo "probe  start-up ms: $(median <"$data/probe")"
echo "game   first frame ms from process start: $(cut -d' ' -f1 "$data/game" | median)"
echo "game   first frame ms from main:          $(cut -d' ' -f2 "$data/game" | median)"
# Median of each milestone.
cut -d' ' -f4- "$data/game" | tr ' ' '\n' | grep = >"$data/marks" || true
printf "game   milestones:"
for name in $(cut -d= -f1 "$data/marks" | awk '!seen[$0]++'); do
    printf " %s=%s" "$name" "$(grep "^$name=" "$data/marks" | cut -d= -f2 | median)"
done
echo
