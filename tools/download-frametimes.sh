#!/usr/bin/env bash
# Frame times of a window run while the house-ad panel's video (about 20 MB) downloads from a
# throttled local publisher server, against the same run with every video already in the cache, the
# two interleaved pair by pair:
#   bash tools/download-frametimes.sh [PAIRS] [RATE]      (default: 5 pairs, 2m = 2 MB a second)
# Each pair prints both runs' "fps:" figures and the ratio of their p99; the end prints the median of
# those ratios (the figure to compare with a goal) and the median p99 of each side. Each run opens the settings screen at 2 s, whose panel starts the download (about 10 s at
# 2 MB a second), and stays there, at 1280x720, for SECONDS_PER_RUN seconds (default 20). Without a
# display it uses SDL's offscreen driver.
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-5}
rate=${2:-2m}
seconds=${SECONDS_PER_RUN:-20}
bin=${DALGONA_BIN:-./build/release/app/dalgona}
[ -x "$bin" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target dalgona >/dev/null; }
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tmp=$(mktemp -d)
chmod 755 "$tmp"  # nginx's workers run as another user when started as root
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT

# The publisher's folder with every ad video replaced by one of about 20 MB (a 20 s clip at 8 Mbit/s).
cp -r content/publisher "$tmp/site"
ffmpeg -v error -f lavfi -i testsrc2=size=1280x720:rate=30 -t 20 -c:v mpeg4 -b:v 8M -maxrate 8M \
  -bufsize 2M -pix_fmt yuv420p -movflags +faststart -an -y "$tmp/big.mp4"
for v in "$tmp"/site/controller/videos/*.mp4; do cp "$tmp/big.mp4" "$v"; done
echo "video: $(($(stat -c %s "$tmp/big.mp4") / 1024 / 1024)) MiB, served at $rate/s"

port=$((20000 + RANDOM % 20000))
PUBLISHER_RATE=$rate bash tools/publisher-server.sh "$tmp/site" "$port" >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
printf '{"t": 2.0, "click": "SettingsButton"}\n' >"$tmp/settings.jsonl"

run() {  # name (download | cached)
  local data="$tmp/data-$1"
  rm -rf "$data"
  if [ "$1" = cached ]; then
    mkdir -p "$data/cache"
    for v in "$tmp"/site/controller/videos/*.mp4; do cp "$tmp/big.mp4" "$data/cache/$(basename "$v")"; done
  fi
  "$bin" --size 1280x720 --script "$tmp/settings.jsonl" --seconds "$seconds" --seed 1 --data-dir "$data" \
    --publisher "http://127.0.0.1:$port" --fps 2>"$tmp/$1.log" | grep '^fps:' | tee -a "$tmp/$1.fps" |
    sed "s/^/$1  /"
  if [ "$1" = download ] && ! ls "$data"/cache/*.mp4 >/dev/null 2>&1; then
    echo "download-frametimes: no video was cached in the run; lengthen SECONDS_PER_RUN" >&2
    ls -la "$data" "$data/cache" >&2 || true; tail -5 "$tmp/$1.log" >&2
  fi
}

p99() { tail -1 "$1" | grep -o 'p99_ms=[0-9.]*' | cut -d= -f2; }
: >"$tmp/ratios"
for p in $(seq "$pairs"); do
  echo "== pair $p"
  if [ $((p % 2)) -eq 1 ]; then run download; run cached; else run cached; run download; fi
  awk -v d="$(p99 "$tmp/download.fps")" -v c="$(p99 "$tmp/cached.fps")" \
    'BEGIN { r = d / c; printf "ratio %.3f\n", r; printf "%.3f\n", r >> "'"$tmp/ratios"'" }'
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
d=$(grep -o 'p99_ms=[0-9.]*' "$tmp/download.fps" | cut -d= -f2 | median)
c=$(grep -o 'p99_ms=[0-9.]*' "$tmp/cached.fps" | cut -d= -f2 | median)
echo "median p99 ratio (downloading / cached) over $pairs pairs: $(median <"$tmp/ratios")"
echo "median p99: downloading $d ms, cached $c ms"
