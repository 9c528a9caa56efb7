# The recipe of the web build's libraries, sourced by scripts/web.sh: zlib, libpng,
# FreeType, SDL2, SDL2_ttf, SDL2_image, Box2D and the JSON library, each from Debian's own
# source package, built with Debian's Emscripten into one static prefix. The library
# cache's key is this file's checksum with the source versions and Emscripten's version,
# so editing anything here builds them all anew.
#
# Needs: EM_CACHE (a writable copy of Emscripten's cache), APT_OPTIONS (the deb-src
# lists), JOBS. web_build_libraries WORK PREFIX builds into PREFIX, using WORK for the
# sources and the build folders.

# The source packages, in build order (each needs only those before it).
WEB_SOURCE_PACKAGES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image box2d nlohmann-json3)

web_build_libraries() {
  local work=$1 prefix=$2
  mkdir -p "$work/src" "$prefix"
  (cd "$work/src" && apt-get "${APT_OPTIONS[@]}" source --download-only "${WEB_SOURCE_PACKAGES[@]}")
  local dsc
  for dsc in "$work"/src/*.dsc; do
    dpkg-source --no-check -x "$dsc" "$work/src/$(basename "$dsc" .dsc)" >/dev/null
  done
  # Every library: static, Release, its programs, samples and tests left out, and found by
  # the next ones in the prefix only (never in the build machine's own /usr).
  local cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
  lib() {  # lib NAME SOURCE-PACKAGE CMAKE-ARGS...
    local name=$1 pkg=$2
    shift 2
    local src
    src=$(ls -d "$work"/src/"${pkg}"_*/ | head -n1)
    echo "web.sh: building $name from $(basename "$src")"
    emcmake cmake -S "$src" -B "$work/build/$name" "${cmake_common[@]}" "$@" >"$work/$name-configure.log" 2>&1 ||
      { tail -n 40 "$work/$name-configure.log"; return 1; }
    ninja -C "$work/build/$name" -j "$JOBS" install >"$work/$name-build.log" 2>&1 ||
      { tail -n 40 "$work/$name-build.log"; return 1; }
  }
  # zlib's CMake files do not work on Debian's tarball; its own configure does.
  local zsrc
  zsrc=$(ls -d "$work"/src/zlib_*/ | head -n1)
  echo "web.sh: building zlib from $(basename "$zsrc")"
  (cd "$zsrc" && emconfigure ./configure --static --prefix="$prefix" >"$work/zlib-configure.log" 2>&1 &&
    emmake make -j "$JOBS" libz.a >"$work/zlib-build.log" 2>&1 && emmake make install >>"$work/zlib-build.log" 2>&1) ||
    { tail -n 40 "$work/zlib-build.log" "$work/zlib-configure.log"; return 1; }
  lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  # FreeType with zlib only: the game draws one TrueType font.
  lib freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # SDL without threads: the page runs everything on its one thread. Its configure is
  # the slow step (each check is a whole link).
  lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  lib sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  # SDL_image with PNG (screenshots) and SVG (the icons) only, through the prefix's libpng.
  local formats=(AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV) off=()
  local f
  for f in "${formats[@]}"; do off+=("-DSDL2IMAGE_$f=OFF"); done
  lib sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${off[@]}"
  lib box2d box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
  lib json nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
}
