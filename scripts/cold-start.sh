#!/bin/sh
# Start-up time of the program: exec to exit of a run of one frame (loading the content,
# the scene and playing its first frame), the median of several runs, headless and, when
# DISPLAY is set, in a window (opening the window and renderer, drawing the first frame).
# Then the same runs broken down into their steps (the program's --timings), each step's
# median: registration of the components, the engine (sound device, window and renderer),
# the scene files, input, the first scene's load and the first frame (in a window: its
# drawing and presenting).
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
steps=$(mktemp)
trap 'rm -rf "$data" "$steps"' EXIT

# measure LABEL ARGS...: runs the program RUNS times with ARGS and prints the median, then
# the median of each step the program timed.
measure() {
  label=$1
  shift
  i=0
  times=""
  : >"$steps"
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    "$program" "$@" --scene "$scene" --frames 1 --data-dir "$data" --timings 2>/dev/null | grep '^start ms:' >>"$steps" ||
      { echo "$label: the program failed" >&2; exit 1; }
    end=$(date +%s%N)
    times="$times $(((end - start) / 1000))"
    i=$((i + 1))
  done
  median=$(printf '%s\n' $times | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  printf '%s, scene %s, exec to exit after the first frame: median %d.%03d ms over %d runs\n' \
    "$label" "$scene" $((median / 1000)) $((median % 1000)) "$runs"
  # Each step's median, in the order the program prints them.
  awk '{
         for (i = 3; i <= NF; i++) {
           split($i, kv, "=")
           if (!(kv[1] in seen)) { seen[kv[1]] = 1; order[++n] = kv[1] }
           v[kv[1], ++c[kv[1]]] = kv[2]
         }
       }
       END {
         printf "  steps (median ms):"
         for (k = 1; k <= n; k++) {
           name = order[k]; m = c[name]
           for (i = 1; i <= m; i++) s[i] = v[name, i] + 0
           for (i = 2; i <= m; i++) { x = s[i]; j = i - 1; while (j >= 1 && s[j] > x) { s[j + 1] = s[j]; j-- } s[j + 1] = x }
           printf " %s %.1f", name, s[int((m + 1) / 2)]
         }
         printf "\n"
       }' "$steps"
}

measure headless --headless
if [ -n "${DISPLAY:-}" ]; then
  measure window
fi
