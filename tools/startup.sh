#!/usr/bin/env bash
# Time to the first frame of the window front end next to the reference probe's start-up, over several
# alternating runs (single start-ups scatter widely on a busy machine). Without a display it starts Xvfb.
#
#   bash tools/startup.sh [PROBE_DIR] [SIZE] [RUNS] [BINARY...]   (defaults: ../shared/tools/glprobe
#                                                                  1280x720 15 build/release/app/dalgona)
#
# Prints the median of each: the probe's start-up (its four phases from its main to its first frame
# shown), the game's first frame from process start (what --fps reports) and from its main (the
# probe's own measure), the game's start-up milestones, and how many images a first frame had to
# wait for. With several binaries (a build before a change and one after) each run starts the probe
# and then every binary in turn, so that all of them meet the same load. A binary copied aside finds
# its content from its folder's parent, so copy it into a folder of the build tree
# (build/release/before/dalgona).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$root/../shared/tools/glprobe}
size=${2:-1280x720}
runs=${3:-15}
shift $(($# < 3 ? $# : 3))
bins=("$@")
if [ ${#bins[@]} -eq 0 ]; then
    bins=("${DALGONA_BIN:-$root/build/release/app/dalgona}")
    if [ ! -x "${bins[0]}" ]; then
        cmake --preset release >/dev/null
        cmake --build --preset release --target dalgona >/dev/null
    fi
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
for i in "${!bins[@]}"; do : >"$data/game$i"; done
for _ in $(seq "$runs"); do
    if [ -x "$probe/run" ]; then
        "$probe/run" "$size" | sed -n 's/^startup_in_main_ms: //p' |
            awk '{s=0; for (i=1;i<=NF;i++) {split($i,a,"="); s+=a[2]}; print s, $0}' >>"$data/probe"
    fi
    for i in "${!bins[@]}"; do
        rm -rf "$data/d"
        "${bins[$i]}" --size "$size" --frames 3 --fps --data-dir "$data/d" 2>/dev/null |
            awk '/^fps:/ {for (i=1;i<=NF;i++) if ($i ~ /^first_frame_ms=/) {split($i,a,"="); f=a[2]}}
                 /^fps_startup:/ {line=$0; for (i=2;i<=NF;i++) if ($i ~ /^main_ms=/) {split($i,a,"="); m=a[2]}}
                 /^fps_assets:/ {sub(/^fps_assets:/, ""); assets=$0}
                 END {print f, f-m, line, assets}' >>"$data/game$i"
    done
done
median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "n/a"}'; }
echo "== $size, $runs runs (medians)"
echo "probe  start-up ms: $(cut -d' ' -f1 "$data/probe" | median)"
# The probe's phases, to set beside the game's milestones (its sdl_init and window_ctx against the
# game's window_ms less main_ms).
printf "probe  phases:"
for name in sdl_init window_ctx resources first_frame; do
    printf " %s=%s" "$name" "$(tr ' ' '\n' <"$data/probe" | sed -n "s/^$name=//p" | median)"
done
echo
for i in "${!bins[@]}"; do
    [ ${#bins[@]} -eq 1 ] || echo "-- ${bins[$i]}"
    game=$data/game$i
    echo "game   first frame ms from process start: $(cut -d' ' -f1 "$game" | median)"
    echo "game   first frame ms from main:          $(cut -d' ' -f2 "$game" | median)"
    # Median of each milestone; the images waited for are summed over the runs.
    cut -d' ' -f4- "$game" | tr ' ' '\n' | grep = >"$data/marks" || true
    printf "game   milestones:"
    for name in $(grep -v '^late_images=' "$data/marks" | cut -d= -f1 | awk '!seen[$0]++'); do
        printf " %s=%s" "$name" "$(grep "^$name=" "$data/marks" | cut -d= -f2 | median)"
    done
    echo
    late=$( (grep "^late_images=" "$data/marks" || true) | cut -d= -f2 | awk "{s+=\$1} END {print s+0}")
    echo "game   images a frame waited for, all runs: $late"
done
