#!/bin/sh
# Start-up time of the program: exec to exit of a run of one frame (loading the content,
# the scene and playing its first frame), the median of several runs, headless and, when
# DISPLAY is set, in a window (opening the window and renderer, drawing the first frame).
#
#   scripts/cold-start.sh [BUILD_DIR] [SCENE] [RUNS]
#   DISPLAY=:99 scripts/cold-start.sh        (under Xvfb: Xvfb :99 -screen 0 1280x720x24 &)
#
# Wall-clock times on a shared machine are noisy: compare runs made one after the other.
set -eu
build=${1:-build}
scene=${2:-Practice}
runs=${3:-11}
program="$build/gravball"
[ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# measure LABEL ARGS...: runs the program RUNS times with ARGS and prints the median.
measure() {
  label=$1
  shift
  i=0
  times=""
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    "$program" "$@" --scene "$scene" --frames 1 --data-dir "$data" >/dev/null 2>&1 ||
      { echo "$label: the program failed" >&2; exit 1; }
    end=$(date +%s%N)
    times="$times $(((end - start) / 1000))"
    i=$((i + 1))
  done
  median=$(printf '%s\n' $times | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  printf '%s, scene %s, exec to exit after the first frame: median %d.%03d ms over %d runs\n' \
    "$label" "$scene" $((median / 1000)) $((median % 1000)) "$runs"
}

measure headless --headless
if [ -n "${DISPLAY:-}" ]; then
  measure window
fi
