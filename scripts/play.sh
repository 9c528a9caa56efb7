#!/usr/bin/env bash
# Installs what is missing, builds the program (only it: not the tests or benchmarks),
# and starts the game with this script's arguments: in a window when a display is
# present, otherwise a headless run of the demo scene that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh gravball
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/gravball "$@"
else
  echo "no display found: running the demo scene headless for 600 frames"
  exec ./build/gravball --headless --scene Demo --frames 600 "$@"
fi
