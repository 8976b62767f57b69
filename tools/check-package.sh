#!/usr/bin/env bash
# Installs the Debian package into a fresh root (dpkg -x, nothing touches the system) and checks it as a
# player would meet it: one headless bot round started from /, the message for a missing content
# folder, and the desktop entry and AppStream metadata through Debian's validators.
#   bash tools/check-package.sh [PACKAGE.deb]      (default: the one tools/package.sh made)
set -euo pipefail
cd "$(dirname "$0")/.."
deb="${1:-$(ls build/package/dalgona_*.deb | head -n1)}"
deb="$(realpath "$deb")"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

dpkg-deb --field "$deb" Depends | grep -q libsdl2 || fail "no shared-library dependencies in $deb"
dpkg -x "$deb" "$root"
bin="$root/usr/bin/dalgona"
[ -x "$bin" ] || fail "no usr/bin/dalgona in $deb"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# A home of its own, so the round's preference store and log stay inside the temporary root.
export HOME="$root/home" XDG_DATA_HOME="$root/home/data" XDG_CACHE_HOME="$root/home/cache" XDG_STATE_HOME="$root/home/state"
trace="$root/trace.jsonl"
status=0
(cd / && "$bin" --headless --autoplay 0.95 --rounds 1 --trace >"$trace" 2>"$root/stderr") || status=$?
[ "$status" -eq 0 ] || { cat "$root/stderr" >&2; fail "the installed binary's round ended with status $status"; }
grep -q '"event":"WinAction"' "$trace" || { tail -5 "$trace" >&2; fail "the trace has no won round"; }
[ -z "$(find "$root/usr" -newer "$deb" -type f)" ] || fail "the run wrote into the installed tree"

status=0
(cd / && "$bin" --content /nonexistent --headless >"$root/out" 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "--content /nonexistent ended with status $status, not 2"
[ "$(wc -l <"$root/out")" -eq 1 ] && grep -q '/nonexistent' "$root/out" ||
  { cat "$root/out" >&2; fail "--content /nonexistent did not give one line naming the folder"; }

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
for size in 16 32 48 64 128 256 512; do
  ls "$root/usr/share/icons/hicolor/${size}x${size}/apps/"*.png >/dev/null || fail "no ${size}x${size} icon"
done
ls "$root"/usr/share/man/man6/dalgona.6* >/dev/null || fail "no manual page"
echo "check-package: $(basename "$deb") installs and plays"
