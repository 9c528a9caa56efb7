#!/bin/sh
# Start-up time of the program: exec to the end of its first frame (loading the content,
# the scene and playing that frame) and exec to exit, the medians of several runs of one
# frame, headless and, when DISPLAY is set, in a window (opening the window and renderer,
# drawing and presenting the first frame).
# Then the same runs broken down into their steps (the program's --timings), each step's
# median: registration of the components, the engine (sound device, window and renderer),
# the scene files, input, the first scene's load and the first frame (in a window: its
# drawing and presenting).
#
#   scripts/cold-start.sh [BUILD_DIR] [SCENE] [RUNS]     (SCENE: Splash, the one the game opens with)
#   DISPLAY=:99 scripts/cold-start.sh        (under Xvfb: Xvfb :99 -screen 0 1280x720x24 &)
#
# Wall-clock times on a shared machine are noisy: compare runs made one after the other.
set -eu
build=${1:-build}
scene=${2:-Splash}
runs=${3:-11}
program="$build/gravball"
[ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 1; }
data=$(mktemp -d)
steps=$(mktemp)
trap 'rm -rf "$data" "$steps"' EXIT

# median NUMBERS...: the median of whole numbers.
median() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

# measure LABEL ARGS...: runs the program RUNS times with ARGS and prints the medians of
# exec to first frame (the program prints the wall clock when its first frame is done)
# and of exec to exit, then the median of each step the program timed.
measure() {
  label=$1
  shift
  i=0
  toFrame=""
  toExit=""
  : >"$steps"
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    line=$("$program" "$@" --scene "$scene" --frames 1 --data-dir "$data" --timings 2>/dev/null | grep '^start ms:') ||
      { echo "$label: the program failed" >&2; exit 1; }
    end=$(date +%s%N)
    printf '%s\n' "$line" >>"$steps"
    framed=$(printf '%s\n' "$line" | sed -n 's/.*first-frame-unix-us=\([0-9]*\).*/\1/p')
    toFrame="$toFrame $((framed - start / 1000))"
    toExit="$toExit $(((end - start) / 1000))"
    i=$((i + 1))
  done
  f=$(median $toFrame)
  x=$(median $toExit)
  printf '%s, scene %s, exec to first frame: median %d.%03d ms; exec to exit: median %d.%03d ms (%d runs)\n' \
    "$label" "$scene" $((f / 1000)) $((f % 1000)) $((x / 1000)) $((x % 1000)) "$runs"
  # Each step's median, in the order the program prints them.
  awk '{
         for (i = 3; i <= NF; i++) {
           split($i, kv, "=")
           if (kv[1] == "first-frame-unix-us") continue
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
