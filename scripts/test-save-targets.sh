#!/usr/bin/env bash
# Builds the game tests for the two other save targets (tvOS: the record in the
# preference store with a delayed flush; web: the store's bytes as Base64 preferences)
# and runs them. Not part of CI, which builds the desktop target: run it after changing
# game/progress. Needs what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for target in tvos web; do
  dir="build-$target"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVBALL_SAVE_TARGET="$target" -DGRAVBALL_BUILD_BENCH=OFF
  cmake --build "$dir" -j "$JOBS" --target game_tests
  data="$(mktemp -d)"
  echo "== save target $target"
  GRAVBALL_DATA_DIR="$data" "$dir/tests/game_tests" --gtest_brief=1
  rm -rf "$data"
done
