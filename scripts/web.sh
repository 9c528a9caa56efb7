#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, with Debian's Emscripten) into build-web/
# and lays out the page in build-web/site/.
#
#   scripts/web.sh            build (the libraries too, the first time)
#   scripts/web.sh --serve    build, then serve the page on http://127.0.0.1:8080/
#                             (PORT sets another port)
#   scripts/web.sh --test     build, then play it in headless Chromium (see
#                             packaging/web/test.js) and check it against the desktop build
#
# Installs the Debian packages it needs (with apt-get, as root or through sudo). The
# libraries (scripts/web-libs.sh) are built from Debian's source packages once and kept in
# .cache/web/ (or GRAVBALL_WEB_CACHE), keyed by their versions, Emscripten's version and
# the recipe. JOBS (default 3) sets the build's parallelism.
set -euo pipefail
# The whole script is read before any of it runs: rebuilding while editing it stays safe.
{
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-3}
MODE=build
case "${1:-}" in
  "") ;;
  --serve) MODE=serve ;;
  --test) MODE=test ;;
  *)
    echo "usage: scripts/web.sh [--serve | --test]" >&2
    exit 2
    ;;
esac

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web.sh: installing ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}
# The toolchain, what builds the libraries from their source packages, gettext (the
# build compiles the translations), the font the page carries, and python3 for the page's
# server.
need_packages emscripten dpkg-dev cmake ninja-build make gettext fonts-dejavu-core python3
if [ "$MODE" = test ]; then
  need_packages chromium
  # npm from Debian, unless a node of another origin brought its own.
  command -v npm >/dev/null || need_packages npm
fi

CACHE=${GRAVBALL_WEB_CACHE:-$ROOT/.cache/web}
mkdir -p "$CACHE"
EM_VERSION=$(dpkg-query -W -f='${Version}' emscripten)

# Emscripten's own cache (its C and C++ libraries) is frozen in the package: the build
# works on a writable copy. Any non-empty EM_FROZEN_CACHE counts as frozen.
export EM_CACHE=$CACHE/emscripten-cache-$EM_VERSION
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi
export EM_FROZEN_CACHE=
# The optimiser's JavaScript passes need Debian's node modules (acorn), whichever node
# runs them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Debian's source lists, for apt-get source, kept beside the cache: the system's apt
# configuration is not touched. The same suites as the system's binary packages.
APT_DIR=$CACHE/apt
APT_OPTIONS=(-o "Dir::Etc::SourceList=$APT_DIR/sources.sources" -o "Dir::Etc::SourceParts=$APT_DIR/parts"
  -o "Dir::State::Lists=$APT_DIR/lists")
if [ ! -f "$APT_DIR/lists/.updated" ]; then
  mkdir -p "$APT_DIR/parts" "$APT_DIR/lists/partial"
  cat >"$APT_DIR/sources.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get "${APT_OPTIONS[@]}" update
  touch "$APT_DIR/lists/.updated"
fi

# shellcheck source=scripts/web-libs.sh
source scripts/web-libs.sh
versions=""
for p in "${WEB_SOURCE_PACKAGES[@]}"; do
  v=$(apt-cache "${APT_OPTIONS[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -n1)
  [ -n "$v" ] || { echo "web.sh: no source package $p in $APT_DIR" >&2; exit 1; }
  versions+="$p=$v "
done
KEY=$( (echo "$versions emscripten=$EM_VERSION"; cat scripts/web-libs.sh) | sha256sum | cut -c1-16)
PREFIX=$CACHE/libs-$KEY
if [ ! -f "$PREFIX/.built" ]; then
  echo "web.sh: building the libraries into $PREFIX ($versions)"
  WORK=$CACHE/work
  rm -rf "$WORK" "$PREFIX"
  web_build_libraries "$WORK" "$PREFIX"
  echo "$versions emscripten=$EM_VERSION" >"$PREFIX/.built"
  rm -rf "$WORK"
fi

# The game: the same sources as the desktop build, with the save kept as the web target
# keeps it (Base64 in the preference store, a file in the data folder that the page keeps
# in IndexedDB).
# A build folder configured with other libraries keeps their paths in its cache: start
# that folder's configuration anew.
if [ "$(cat build-web/.libraries 2>/dev/null)" != "$PREFIX" ]; then
  rm -rf build-web/CMakeCache.txt build-web/CMakeFiles
fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAVBALL_SAVE_TARGET=web \
  -DGRAVBALL_BUILD_TESTS=OFF -DGRAVBALL_BUILD_BENCH=OFF -DGRAVBALL_WERROR="${GRAVBALL_WERROR:-OFF}" \
  -DGRAVBALL_DEBUG_INFO=none -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" >/dev/null
echo "$PREFIX" >build-web/.libraries
ninja -C build-web -j "$JOBS" gravball
SITE=build-web/site
mkdir -p "$SITE"
cp packaging/web/index.html build-web/gravball.js build-web/gravball.wasm build-web/gravball.data "$SITE/"
echo "web.sh: the page is in $SITE/"

case "$MODE" in
  serve)
    exec python3 packaging/web/serve.py "$SITE" "${PORT:-8080}"
    ;;
  test)
    # puppeteer-core drives the system's Chromium; it downloads no browser.
    NODE_DIR=$CACHE/node
    if [ ! -d "$NODE_DIR/node_modules/puppeteer-core" ]; then
      mkdir -p "$NODE_DIR"
      npm install --prefix "$NODE_DIR" --no-audit --no-fund puppeteer-core@24.10.0
    fi
    # The desktop build that the page is checked against.
    [ -x build/gravball ] || JOBS=$JOBS ./scripts/setup.sh gravball
    PUPPETEER=$NODE_DIR/node_modules/puppeteer-core node packaging/web/test.js
    ;;
esac
exit
}
