#!/usr/bin/env bash
# Builds every target with clang under ThreadSanitizer (build-tsan/, benchmarks left out)
# and runs the whole test suite there, then the program itself in a window under Xvfb
# for 300 frames of the main menu with SDL's dummy sound driver, so that the sound device
# opens on its own thread, the music is prefetched on another and SDL's audio thread
# mixes. A race reported in any of them fails the run (ThreadSanitizer's exit code).
# Not part of CI: run it after changing code that threads touch (engine/audio,
# game/ui/music_tracks). Needs what scripts/setup.sh installs, and Xvfb for the window
# run (skipped without it). JOBS=N limits the build and test jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DGRAVBALL_BUILD_BENCH=OFF \
  -DGRAVBALL_SANITIZE=thread
cmake --build build-tsan -j "$JOBS"
# SDL, Mesa and the other libraries are not instrumented: only their locks and the C
# library calls they make are seen. There are no suppressions; if one is ever needed,
# it names a library's own frames, never a report that has ours in it.
export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build-tsan --output-on-failure -j "$JOBS" --timeout 900

if ! command -v Xvfb >/dev/null; then
  echo "== no Xvfb: the window run is skipped"
  exit 0
fi
echo "== the program in a window (Xvfb), 300 frames of the main menu"
displayfile=$(mktemp)
data=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$displayfile" "$data"' EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$displayfile")" SDL_VIDEODRIVER=x11 build-tsan/gravball --scene MainMenu --frames 300 --data-dir "$data"
echo "== no race reported"
