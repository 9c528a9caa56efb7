#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds into build/: the targets named as arguments (for example `gravball`), or all of
# them. Called by play.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config git
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-dejavu-core
  clang libclang-rt-14-dev clang-format libimgui-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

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
