#!/usr/bin/env bash
# Builds the Debian binary package from the source package in debian/ and checks it:
# installs what the build and the checks need (only what is missing), copies the tree's
# files into build-package/ (so that the build starts from a clean tree and leaves this
# one alone), runs `dpkg-buildpackage -us -uc -b` there, checks the result with lintian
# (--pedantic) and the validators of the desktop entry and the AppStream metadata, and
# unpacks it into a temporary root whose /usr/games/gravball must find its content in
# /usr/share/games/gravball and play. The package is build-package/gravball_<version>_<arch>.deb.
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

./scripts/install-packages.sh build-essential dpkg-dev debhelper cmake ninja-build pkg-config \
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libsdl2-image-dev libimgui-dev nlohmann-json3-dev fonts-dejavu-core gettext \
  lintian desktop-file-utils appstream
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

out=build-package
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
src="$out/src/gravball-$version"
rm -rf "$out"
mkdir -p "$src"
# The tracked files (and new ones not ignored) of a checkout; otherwise everything but
# the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
    tar --null --no-recursion -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$src"
fi
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
(cd "$src" && dpkg-buildpackage -us -uc -b -j"$JOBS")
# The package, its debug symbols' package, the .buildinfo and the .changes naming them.
mv "$out"/src/gravball*_"$version"_* "$out"/
deb=$(ls "$out"/gravball_"$version"_*.deb)
changes=$(ls "$out"/gravball_"$version"_*.changes)
echo "== $deb"
dpkg-deb --info "$deb"

echo "== lintian --pedantic"
lintian --pedantic --info --display-level ">=pedantic" --fail-on error,warning "$deb"

echo "== desktop entry and AppStream metadata"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== the unpacked program finds its content in /usr/share/games/gravball of its root"
mkdir "$root/elsewhere"
(cd "$root/elsewhere" && env -u GRAVBALL_ASSETS_DIR "$root/usr/games/gravball" --check) |
  grep -F "content check passed: $root/usr/share/games/gravball"
(cd "$root/elsewhere" && env -u GRAVBALL_ASSETS_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$root/usr/games/gravball" --headless --scene Demo --frames 60 --data-dir "$root/data" | tail -n 1)

if [ "$install_it" -eq 1 ]; then
  echo "== installing $deb"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "./$deb"
  cd "$root/elsewhere"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/games/gravball --headless --scene Demo --frames 60 \
    --data-dir "$root/data" | tail -n 1
  /usr/games/gravball --check
fi
echo "package ok: $deb (and $changes)"
