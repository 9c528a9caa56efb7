#!/usr/bin/env bash
# Makes the icon's PNGs, one per usual hicolor size, from packaging/icons/gravball.svg
# with rsvg-convert (installing librsvg2-bin if it is missing). Run it after changing the
# SVG and commit the PNGs with it; the build installs them as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends librsvg2-bin
fi
svg=packaging/icons/gravball.svg
for size in 16 22 24 32 48 64 128 256 512; do
  out="packaging/icons/hicolor/${size}x${size}/apps/gravball.png"
  mkdir -p "$(dirname "$out")"
  rsvg-convert --width "$size" --height "$size" --format png --output "$out" "$svg"
  echo "wrote $out"
done
