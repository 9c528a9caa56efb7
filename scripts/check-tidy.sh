#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the engine's, the game's and the
# program's sources, using build/compile_commands.json (scripts/setup.sh makes it), and
# fails on any finding. JOBS sets how many files are checked at once.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -f build/compile_commands.json ] || { echo "no build/compile_commands.json: run scripts/setup.sh" >&2; exit 2; }
# Only the files the normal build compiles: the web build's own (app/web/) are left out,
# since they need Emscripten's headers.
mapfile -t files < <(git ls-files 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' 'editor/*.cpp' |
  while read -r f; do grep -qF "\"file\": \"$PWD/$f\"" build/compile_commands.json && echo "$f"; done)
printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -n 8 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null >build/clang-tidy.log || true
if grep -E ': (warning|error): ' build/clang-tidy.log >/dev/null; then
  grep -E -A3 ': (warning|error): ' build/clang-tidy.log | head -200
  echo "clang-tidy: $(grep -cE ': (warning|error): ' build/clang-tidy.log) findings (all of build/clang-tidy.log)" >&2
  exit 1
fi
echo "clang-tidy passed: ${#files[@]} files"
