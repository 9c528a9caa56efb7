#!/usr/bin/env bash
# Builds the Debian package and checks it: installs what the package build and its checks
# need (only what is missing), builds a release into build-package/ with Debian's
# hardening flags, makes build-package/gravball_<version>_<arch>.deb with CPack, and runs
# lintian on it and the validators on its desktop entry and AppStream metadata.
#   --install   then installs the package with apt-get and runs the installed game
#               headless from another folder (the demo scene and --check).
set -euo pipefail
cd "$(dirname "$0")/.."
install_it=0
for a in "$@"; do
  case "$a" in
    --install) install_it=1 ;;
    *) echo "usage: $0 [--install]" >&2; exit 2 ;;
  esac
done

PACKAGES=(build-essential cmake pkg-config git dpkg-dev file
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev nlohmann-json3-dev fonts-dejavu-core
  lintian desktop-file-utils appstream)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

dir=build-package
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# Debian keeps games in /usr/games; the content stays in /usr/share/gravball, which the
# program finds beside its own folder all the same.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGRAVBALL_BUILD_TESTS=OFF -DGRAVBALL_BUILD_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DGRAVBALL_DESKTOP_EXEC=/usr/games/gravball \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
cmake --build "$dir" -j "$JOBS"
rm -f "$dir"/gravball_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/gravball_*.deb)
echo "== $deb"
dpkg-deb --info "$deb"

echo "== lintian"
lintian --info --display-level ">=warning" --fail-on error "$deb"

echo "== desktop entry and AppStream metadata"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml

if [ "$install_it" -eq 1 ]; then
  echo "== installing $deb"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "./$deb"
  cd "$unpacked"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/games/gravball --headless --scene Demo --frames 60 \
    --data-dir "$unpacked/data" | tail -n 1
  /usr/games/gravball --check
fi
echo "package ok: $deb"
