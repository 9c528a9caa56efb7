#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds into build/: the targets named as arguments (for example `gravball`), or all of
# them. Called by test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# fonts-droid-fallback is for the tests only: a face with other metrics than DejaVu Sans
# for the font fallback's baseline test.
PACKAGES=(build-essential cmake ninja-build pkg-config git
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libsdl2-image-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-dejavu-core fonts-droid-fallback gettext
  clang libclang-rt-14-dev clang-format clang-tidy libimgui-dev)

./scripts/install-packages.sh "${PACKAGES[@]}"

JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# A new build folder uses Ninja (quicker than make to start and to schedule); one made
# before keeps the generator it has.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
# GRAVBALL_WERROR=ON (as CI sets it) fails the build on a warning in the project's code;
# GRAVBALL_DEBUG_INFO (full, lines or none), when set, chooses the debug information.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVBALL_WERROR="${GRAVBALL_WERROR:-OFF}" \
  ${GRAVBALL_DEBUG_INFO:+-DGRAVBALL_DEBUG_INFO="$GRAVBALL_DEBUG_INFO"}
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$JOBS" "${targets[@]}"
