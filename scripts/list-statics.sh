#!/usr/bin/env bash
# Lists every variable of static storage duration in the project's own code (the engine,
# the game and the program, read from the built libraries and program with nm) and
# classifies each by scripts/statics.txt. A variable that the list does not name fails
# the check: state of a run belongs on the engine or on an object the program makes and
# hands down, and the only statics left are constants (tables, stateless codecs) or the
# known remaining run state that the list names as such.
# Run as: scripts/list-statics.sh FILE... (static libraries, objects or programs);
# ctest runs it as code.static_variables.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rules="$here/statics.txt"
[ $# -gt 0 ] || { echo "usage: $0 FILE..." >&2; exit 2; }

# Data symbols in writable or unique sections (read-only ones are constants by where they
# live), demangled, of the project's namespaces, each with the source file it comes from:
# "engine::{anon}::State()::s [log]" (parameter lists shortened to "()", ABI tags left out).
mapfile -t names < <(nm -A -C --defined-only "$@" 2>/dev/null |
  sed -nE 's/^(.*):[0-9a-f]+ ([bBdDuV]) (.*)$/\1\t\3/p' |
  awk -F'\t' '{ f = $1; sub(/.*[:\/]/, "", f); sub(/\..*/, "", f); print $2 " [" f "]" }' |
  sed -E 's/\(anonymous namespace\)/{anon}/g; s/\[abi:[a-z0-9]+\]//g' |
  grep -E '^(engine|game|app)::|^\{anon\}::' |
  grep -v -E '^(guard variable|vtable|typeinfo|VTT|construction vtable)' |
  sed -E ':a; s/\([^()]*\)/<P>/; ta; s/<P>/()/g' | sort -u)

patterns=() kinds=() reasons=()
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  kind=${line%%[[:space:]]*}
  rest=${line#"$kind"}
  rest=${rest#"${rest%%[![:space:]]*}"}
  pattern=${rest%%[[:space:]]#*}
  pattern=${pattern%"${pattern##*[![:space:]]}"}
  reason=${rest#*# }
  patterns+=("$pattern") kinds+=("$kind") reasons+=("$reason")
done <"$rules"

bad=0 state=0
for n in "${names[@]}"; do
  found=""
  for i in "${!patterns[@]}"; do
    if [[ "$n" =~ ^${patterns[$i]}$ ]]; then
      found=$i
      break
    fi
  done
  if [ -z "$found" ]; then
    # A singleton's or run value's static is only the key of a value kept on the engine
    # (engine/scene/singleton.h, run_value.h): found by its declaration in the sources.
    var=${n% \[*}
    var=${var##*::}
    if [[ "$var" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] &&
      grep -rqE "(RunValue|Singleton)<.*>[[:space:]]+([A-Za-z_]+::)*${var}\b" "$here/../engine" "$here/../game" "$here/../app"; then
      printf '%-10s %s  (%s)\n' const "$n" "key of a value kept on the engine"
    else
      echo "UNLISTED   $n"
      bad=1
    fi
  else
    printf '%-10s %s  (%s)\n' "${kinds[$found]}" "$n" "${reasons[$found]}"
    [ "${kinds[$found]}" = "run-state" ] && state=$((state + 1))
  fi
done
echo "${#names[@]} static variables; $state of them run state still held process-wide"
if [ $bad -ne 0 ]; then
  echo "A static variable above is not in scripts/statics.txt: put run state on the engine or" >&2
  echo "on an object the program makes, or list a constant there with why it is one." >&2
  exit 1
fi
