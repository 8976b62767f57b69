#!/usr/bin/env bash
# Resident memory of headless bot rounds with house ads (a local publisher server) against the same
# rounds without any server, in one run, the two interleaved pair by pair:
#   bash tools/ads-memory.sh [ROUNDS] [PAIRS]          (default: 100 rounds, 1 pair)
# Prints, for each pair, the resident memory after rounds 1, 5, 10, 25, 50, 75 and ROUNDS of both runs
# and their difference, then the difference's median over the pairs (ads run first in odd pairs,
# second in even ones). Both runs are the same binary; the run without ads has no publisher, so it
# never starts the web client or a video, and never loads libcurl or FFmpeg (with the codec libraries
# FFmpeg links), which load with the first request and the first video: their pages count on the ads
# side (libavcodec, and libavformat/libswscale only for a video the player does not read itself).
# The release binary is built if it is missing.
# ADS_MEMORY_PRELOAD="libavcodec.so.59 libcurl-gnutls.so.4 ..." preloads those libraries into the run
# without ads only: with the libraries the ads run loads, the difference left is what the ads
# themselves hold (like for like); without it, what a player pays for ads (the honest figure).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-100}
pairs=${2:-1}
bin=${DALGONA_BIN:-./build/release/app/dalgona}
[ -x "$bin" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target dalgona >/dev/null; }
tmp=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
port=$((20000 + RANDOM % 20000))
bash tools/publisher-server.sh content/publisher "$port" >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

# The resident KiB the bot logs after each round, one a line.
run() {  # name args...
  local name=$1; shift
  local preload=""
  [ "$name" = ads ] || preload=${ADS_MEMORY_PRELOAD:-}
  rm -rf "$tmp/data-$name"
  LD_PRELOAD="$preload" "$bin" --headless --autoplay 0.95,0.3 --rounds "$rounds" --seed 7 --data-dir "$tmp/data-$name" "$@" \
    >/dev/null 2>"$tmp/$name.log" || { echo "ads-memory: the $name run failed:"; tail -5 "$tmp/$name.log"; exit 1; }
  grep -o 'resident memory [0-9]*' "$tmp/$name.log" | awk '{print $3}' >"$tmp/$name.kib"
  # Figures of panels whose video never played would flatter the ads.
  if grep -q 'VideoPlayer: cannot play' "$tmp/$name.log"; then
    echo "ads-memory: the $name run could not play a video:"; grep -m1 'VideoPlayer: cannot play' "$tmp/$name.log"; exit 1
  fi
}

marks="1 5 10 25 50 75 $rounds"
: >"$tmp/diffs"
for p in $(seq "$pairs"); do
  # Each run leaves the libraries' pages in the page cache for the next one, where a fault maps the
  # cached pages around it too: the order swaps from pair to pair so that neither side always comes first.
  if [ $((p % 2)) -eq 1 ]; then
    run ads --publisher "http://127.0.0.1:$port"
    run plain
  else
    run plain
    run ads --publisher "http://127.0.0.1:$port"
  fi
  echo "== pair $p: resident MiB after round (with ads / without / difference)"
  for r in $marks; do
    a=$(sed -n "${r}p" "$tmp/ads.kib"); b=$(sed -n "${r}p" "$tmp/plain.kib")
    [ -n "$a" ] && [ -n "$b" ] || continue
    awk -v r="$r" -v a="$a" -v b="$b" 'BEGIN { printf "round %4d  %7.1f  %7.1f  %+6.1f\n", r, a/1024, b/1024, (a-b)/1024 }'
  done
  a=$(tail -1 "$tmp/ads.kib"); b=$(tail -1 "$tmp/plain.kib")
  echo $(( a - b )) >>"$tmp/diffs"
done
sort -n "$tmp/diffs" | awk '{ v[NR] = $1 } END { printf "median difference after the last round: %+.1f MiB over %d pair(s) (from %+.1f to %+.1f)\n", v[int((NR + 1) / 2)] / 1024, NR, v[1] / 1024, v[NR] / 1024 }'
