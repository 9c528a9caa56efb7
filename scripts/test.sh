#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build
# (build/), then again built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/, benchmarks left out), so that reads of
# freed memory, overflows and undefined behaviour fail the run even where a normal build
# passes by luck.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# One test process per core: the tests are bound by the processor, not by waiting.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 600

echo "== sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer) =="
# GRAVBALL_SANITIZE instruments every target (the engine and the game at -O1, the test
# programs' own code at -O0) and links the runtimes; line tables are enough for the
# reports. GRAVBALL_WERROR, as CI sets it, fails this build on a warning too. The flags
# are emptied for build folders made by older versions of this script.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGRAVBALL_BUILD_BENCH=OFF \
  -DGRAVBALL_SANITIZE=ON -DGRAVBALL_DEBUG_INFO=lines -DGRAVBALL_WERROR="${GRAVBALL_WERROR:-OFF}" \
  -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS=
cmake --build build-sanitize -j "$JOBS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j "$JOBS" --timeout 900
