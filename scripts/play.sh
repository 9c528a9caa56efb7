#!/usr/bin/env bash
# Installs what the game needs to build and run (only what is missing), builds the program
# alone as a release into build-release/ (no tests, no benchmarks), and starts the game
# with this script's arguments: in a window when a display is present, otherwise a
# headless run of the demo scene that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh build-essential cmake ninja-build pkg-config \
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libsdl2-image-dev libimgui-dev nlohmann-json3-dev fonts-dejavu-core gettext
dir=build-release
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -x "$dir/gravball" ]; then
  echo "building the game into $dir/: the first build takes about 4 minutes on 2 cores (later ones only what changed)"
fi
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGRAVBALL_BUILD_TESTS=OFF -DGRAVBALL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$JOBS" --target gravball
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "./$dir/gravball" "$@"
else
  echo "no display found: running the demo scene headless for 600 frames"
  exec "./$dir/gravball" --headless --scene Demo --frames 600 "$@"
fi
