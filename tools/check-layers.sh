#!/usr/bin/env bash
# Fails when a layer includes a layer above it (engine < framework < game < app), or reaches out of
# its include root with "../". The compiler catches most of this through the include roots, but not
# a lower layer's header that only upper layers' sources include.
# Usage: tools/check-layers.sh [SOURCE_ROOT]
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

declare -A above=([engine]="framework|game|app" [framework]="game|app" [game]="app")
status=0
for layer in engine framework game; do
  [ -d "$layer" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}
    target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' <<<"${rest#*:}")
    echo "$file:$line: $layer includes \"$target\", which belongs to a layer above it"
    status=1
  done < <(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${above[$layer]})/" "$layer")
done
for layer in engine framework game app; do
  [ -d "$layer" ] || continue
  while IFS= read -r hit; do
    echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): includes a path with \"../\"; name it from its layer's include root"
    status=1
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' "$layer")
done
exit $status
