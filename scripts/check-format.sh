#!/usr/bin/env bash
# Fails (and names the files) when clang-format would change a C++ file of the project.
# Format a file with `clang-format -i FILE`; the style is in .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
# Many files to one clang-format (starting one per file took most of the time); it names
# each file it would change in a "FILE:LINE:COLUMN: error: code should be
# clang-formatted" line.
set +e
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 -P "$(nproc 2>/dev/null || echo 2)" clang-format --dry-run --Werror 2>&1)
rc=$?
set -e
mapfile -t bad < <(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
if [ $rc -ne 0 ]; then
  # clang-format failed for another reason (a file it could not read, a bad style file).
  printf '%s\n' "$out"
  echo "clang-format failed (exit $rc)"
  exit 1
fi
echo "format check passed: ${#files[@]} files"
