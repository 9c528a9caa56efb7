#!/bin/sh
# Start-up time of the program: exec to exit of a headless run of one frame (loading the
# content, the scene and playing its first frame), the median of several runs.
#
#   scripts/cold-start.sh [BUILD_DIR] [SCENE] [RUNS]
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
i=0
times=""
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s%N)
  "$program" --headless --scene "$scene" --frames 1 --data-dir "$data" >/dev/null 2>&1
  end=$(date +%s%N)
  times="$times $(( (end - start) / 1000 ))"
  i=$((i + 1))
done
median=$(printf '%s\n' $times | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
printf 'headless, scene %s, exec to exit after the first frame: median %d.%03d ms over %d runs\n' \
  "$scene" $((median / 1000)) $((median % 1000)) "$runs"
