#!/usr/bin/env bash
# Renders the game's moments to PNG files, portrait (1080x1920) and landscape (1920x1080): the logo,
# the title, the settings screen, the shape choice, the first second of pricking, pricking at 50 % and
# at 90 %, the candy bursting, the lose tableau and screen, the lift of the win, the win tableau and
# screen (the result and settings screens with their house-ad panel served by a local publisher
# server); the choice and pricking views also on a tablet (800x1280) and an ultra-wide window
# (2560x1080); and the promotion sample's dialogs (rate-the-app star box and its second step, social
# offer, house-ad interstitial, opponents with flags) and the framework samples (joystick, goal flag,
# paged grid):
#   bash tools/screenshots.sh [OUTPUT_DIR]     (default: screenshots/; JOBS=N runs N at once)
# Each moment is found on a headless run's event trace, then the window front end replays the same
# bot run on a fixed time step with 4x multisampling and captures that moment. Without a display
# SDL's offscreen driver is used.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
jobs="${JOBS:-4}"
mkdir -p "$out"
bin=./build/release/app/dalgona
[ -x "$bin" ] || { cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)"; }
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tmp=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT

# The publisher's server on a local port, so the result and settings screens show a house ad.
port=$((20000 + RANDOM % 20000))
bash tools/publisher-server.sh content/publisher "$port" >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
publisher=(--publisher "http://127.0.0.1:$port")
printf '{"t": 3.0, "click": "SettingsButton"}\n' >"$tmp/settings.jsonl"

# The real time (seconds since start) of the first trace event matching a pattern, plus an offset.
event_time() {  # trace pattern offset
  local t
  t=$(grep -m1 -E "$2" "$1" | sed -E 's/.*"realTime":([0-9.]+).*/\1/')
  [ -n "$t" ] || { echo "no event matching $2 in $1" >&2; exit 1; }
  awk -v t="$t" -v o="$3" 'BEGIN {printf "%.3f", t + o}'
}

# Each capture is one line of arguments in the queue; they run JOBS at a time at the end.
queue="$tmp/queue"
: >"$queue"
shoot() {  # name size seconds bot-args...
  local name=$1 size=$2 seconds=$3; shift 3
  local line
  line=$(printf '%q ' "$name" "$size" --fixed-step --msaa 4 --seed 4 --data-dir "$tmp/data-$name-$size" \
    --size "$size" --seconds "$seconds" --screenshot "$out/$name-$size.png" "$@")
  # No blank at the end: xargs would join the next line to this one.
  echo "${line% }" >>"$queue"
}
capture() {  # name size app-args...
  local name=$1 size=$2; shift 2
  "$bin" "$@" >/dev/null 2>"$tmp/$name-$size.log" || { echo "screenshot $name $size failed:"; cat "$tmp/$name-$size.log"; return 1; }
  echo "$out/$name-$size.png"
}
export -f capture
export bin tmp out

# A won (95 % of the outline) and a lost (50 %) bot round on a screen of this size.
traces() {  # size
  "$bin" --headless --seed 4 --size "$1" --data-dir "$tmp/hw-$1" --autoplay 0.95 --trace >"$tmp/win-$1.trace" 2>/dev/null
  "$bin" --headless --seed 4 --size "$1" --data-dir "$tmp/hl-$1" --autoplay 0.5 --trace >"$tmp/lose-$1.trace" 2>/dev/null
}
# The shape choice and pricking: just after the start, half way and late in the round.
pricking_views() {  # size
  local win="$tmp/win-$1.trace"
  shoot choice "$1" "$(event_time "$win" '"ScreenShown".*PlayScreen' 0.65)" --autoplay 0.95
  shoot pricking-start "$1" "$(event_time "$win" '"PrickStartAction"' 0.6)" --autoplay 0.95
  shoot pricking "$1" "$(event_time "$win" '"value":0\.(4[5-9]|5)' 0)" --autoplay 0.95
  shoot pricking-90 "$1" "$(event_time "$win" '"value":0\.9' 0)" --autoplay 0.95
}

for size in 1080x1920 1920x1080; do
  traces "$size"
  win="$tmp/win-$size.trace"; lose="$tmp/lose-$size.trace"
  shoot logo "$size" 1.0
  shoot title "$size" 3.0
  shoot settings "$size" 4.5 --script "$tmp/settings.jsonl" "${publisher[@]}"
  pricking_views "$size"
  # The round is judged a second after the finish; the hands then lift the outer pieces off.
  shoot lift "$size" "$(event_time "$win" '"FinishAction"' 1.8)" --autoplay 0.95
  shoot win "$size" "$(event_time "$win" '"WinAction"' 0.8)" --autoplay 0.95
  shoot burst "$size" "$(event_time "$lose" '"Shatter"' 0.35)" --autoplay 0.5
  shoot lose "$size" "$(event_time "$lose" '"LoseAction"' 1.4)" --autoplay 0.5
  ads="$tmp/ads-$size.trace"; lost_ads="$tmp/lost-ads-$size.trace"
  "$bin" --headless --seed 4 --size "$size" --data-dir "$tmp/ha-$size" --autoplay 0.95 --trace "${publisher[@]}" >"$ads" 2>/dev/null
  "$bin" --headless --seed 4 --size "$size" --data-dir "$tmp/hla-$size" --autoplay 0.5 --trace "${publisher[@]}" >"$lost_ads" 2>/dev/null
  shoot winscreen "$size" "$(event_time "$ads" '"HouseAdShown"' 0.9)" --autoplay 0.95 "${publisher[@]}"
  shoot losescreen "$size" "$(event_time "$lost_ads" '"ScreenShown".*LoseScreen' 0.9)" --autoplay 0.5 "${publisher[@]}"
done
for size in 800x1280 2560x1080; do
  traces "$size"
  pricking_views "$size"
done

# The promotion sample: each dialog opened by a press on its button (times in seconds from the start).
sample() {  # name size seconds clicks...
  local name=$1 size=$2 seconds=$3 script="$tmp/$1-$2.script"; shift 3
  : >"$script"
  for click in "$@"; do echo "{\"t\": ${click#*@}, \"click\": \"${click%@*}\"}" >>"$script"; done
  shoot "$name" "$size" "$seconds" --scene content/samples/Promotion.json --script "$script"
}
for size in 1080x1920 1920x1080; do
  sample promotion "$size" 2.5
  sample rate "$size" 2.9 RateButton@2.3 Star4@2.6
  sample rate-step-two "$size" 3.1 RateButton@2.3 Star2@2.5 Submit@2.7
  sample social "$size" 2.8 SocialButton@2.3
  sample interstitial "$size" 5.6 InterstitialButton@2.3
done

# The framework samples: the ball dragged onto the box zone (the drag as the samples' test makes it,
# scaled to the screen: the stick's reach is a fifth of the screen width), the goal flag blown apart,
# the paged grid half way through its slide (cards cut at the viewport's edges).
joystick_drag() {  # width height file
  awk -v w="$1" -v h="$2" 'BEGIN {
    x = w / 2; y = h * 0.79
    printf "{\"t\": 0.5, \"pointer\": \"down\", \"x\": %d, \"y\": %d}\n", x, y
    printf "{\"t\": 0.6, \"pointer\": \"move\", \"x\": %d, \"y\": %d}\n", x - 0.056 * w, y - 0.074 * w
    printf "{\"t\": 0.7, \"pointer\": \"move\", \"x\": %d, \"y\": %d}\n", x - 0.102 * w, y - 0.148 * w
  }' > "$3"
}
printf '{"t": 1.0, "click": "NextButton"}\n' >"$tmp/grid-next.jsonl"
for size in 1080x1920 1920x1080; do
  joystick_drag "${size%x*}" "${size#*x}" "$tmp/joystick-$size.jsonl"
  shoot joystick "$size" 1.5 --scene content/samples/Joystick.json --script "$tmp/joystick-$size.jsonl"
  shoot goalflag "$size" 2.6 --scene content/samples/GoalFlag.json
  shoot grid "$size" 1.3 --scene content/samples/Grid.json --script "$tmp/grid-next.jsonl"
done

# Each queued line holds the capture's name and size, then the app's arguments.
xargs -P "$jobs" -L 1 bash -c 'capture "$@"' _ <"$queue"
