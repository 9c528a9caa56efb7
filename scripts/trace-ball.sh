#!/usr/bin/env bash
# Traces the ball through a playthrough script, for level authors finding the frames of
# their presses: plays SCRIPT headless from SCENE for FROM, FROM+STEP, ... TO frames (one
# run each, two at a time) and prints, per run, the frame, the scene it ended in, the
# number of scene loads and of ball placings so far (one per scene arrival; any more is a
# death) and the ball's position and velocity.
#
#   scripts/trace-ball.sh SCENE SCRIPT FROM TO STEP [COLLECTABLES]
#
# COLLECTABLES, if given, starts every run from a save holding that many collectables (as
# the playthrough tests do), so that entrances asking for them are open. The programs are
# taken from build/ unless GRAVBALL and SEED_SAVE name them; GRAVBALL_ASSETS_DIR picks
# another content folder as usual. Example:
#
#   scripts/trace-ball.sh BlueOverWorld tests/app/b3_run.txt 300 400 10 13
set -euo pipefail
if [ $# -lt 5 ] || [ $# -gt 6 ]; then
  echo "usage: $0 SCENE SCRIPT FROM TO STEP [COLLECTABLES]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
export TRACE_SCENE="$1"
export TRACE_SCRIPT="$(realpath "$2")"
from="$3" to="$4" step="$5"
export TRACE_COLLECTABLES="${6:-}"
export TRACE_GRAVBALL="${GRAVBALL:-$root/build/gravball}"
export TRACE_SEED_SAVE="${SEED_SAVE:-$root/build/tests/seed_save}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TRACE_WORK="$work"

trace_one() {
  local frames="$1" data="$TRACE_WORK/data-$1" err="$TRACE_WORK/err-$1" out
  if [ -n "$TRACE_COLLECTABLES" ]; then
    "$TRACE_SEED_SAVE" "$data" "$TRACE_COLLECTABLES" "$TRACE_SCENE"
  fi
  out="$("$TRACE_GRAVBALL" --headless --scene "$TRACE_SCENE" --frames "$frames" --input "$TRACE_SCRIPT" \
    --data-dir "$data" 2> "$err")"
  local scene ball loads placings
  scene="$(sed -n 's/^scene \([^:]*\):.*/\1/p' <<< "$out")"
  ball="$(sed -n 's/^Ball position \(.*\)/\1/p' <<< "$out")"
  loads="$(grep -c 'Loading level' "$err" || true)"
  placings="$(grep -c 'You died' "$err" || true)"
  echo "$frames $scene loads $loads placings $placings ${ball:-no ball}"
}
export -f trace_one
seq "$from" "$step" "$to" | xargs -P 2 -I{} bash -c 'trace_one {}' | sort -n
