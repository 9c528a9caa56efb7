#!/bin/sh
# Screenshots of each world's hub and one level of each world, at 1280x720, drawn off
# screen (no display needed), into BUILD_DIR/screenshots/:
#   1-GreenOverWorld.png 1-G-1.png 2-BlueOverWorld.png 2-B-1.png ... 5-R-1.png
# Each picture is the scene after FRAMES frames (default 160: the ball is in play and
# G-1's laser is on), on a fresh save. A scene that is not on the build list yet is
# skipped with a line saying so.
#
#   scripts/screenshots.sh [BUILD_DIR] [FRAMES]
set -eu
build=${1:-build}
frames=${2:-160}
program="$build/gravball"
[ -x "$program" ] || { echo "no program at $program (build first: cmake --build $build -j2)" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
index="$here/assets/scenes/index.json"
out="$build/screenshots"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

n=0
for pair in 1:GreenOverWorld:G-1 2:BlueOverWorld:B-1 3:PurpleOverWorld:P-1 4:WhiteOverWorld:W-1 5:RedOverWorld:R-1; do
  world=${pair%%:*}
  rest=${pair#*:}
  for scene in "${rest%%:*}" "${rest#*:}"; do
    if ! grep -q "\"$scene\"" "$index"; then
      echo "skipped $scene: not on the build list yet"
      continue
    fi
    rm -rf "$data"/*
    "$program" --scene "$scene" --frames "$frames" --screenshot "$out/$world-$scene.png" --size 1280x720 \
      --data-dir "$data" >/dev/null 2>&1 || { echo "failed to draw $scene" >&2; exit 1; }
    echo "wrote $out/$world-$scene.png"
    n=$((n + 1))
  done
done
echo "$n screenshots in $out"
