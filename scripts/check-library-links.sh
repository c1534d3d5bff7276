#!/usr/bin/env bash
# Checks that CMake shows the real library graph: each library under src/ links
# exactly the tf_* libraries its sources include (a quoted "<folder>/..." include
# of another src/ folder), and every such edge is one the layering allows.
# Usage: scripts/check-library-links.sh [repository root]; exit 1 on a difference.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
src="$root/src"

# The edges the layering allows: library -> the libraries it may build on.
# Dependencies point downwards only: core builds on platform, the subsystems on
# core and platform, the profile also on services (ads and analytics), and the
# screens and gameplay may call any manager.
declare -A allowed=(
  [platform]=""
  [core]="platform"
  [content]="core platform"
  [services]="core platform"
  [profile]="services core platform"
  [battle]="core platform"
  [gameplay]="content profile services core platform"
  [screens]="gameplay content profile services core platform"
)

# The tf_* names a folder's CMakeLists.txt gives after LIBS, sorted, one a line.
declared_libs() {
  tr '\n' ' ' <"$1" | grep -oE 'tf_library\([^)]*\)' | head -n1 |
    sed -E 's/^tf_library\(//; s/\)$//' | tr ' ' '\n' |
    awk 'seen_libs && /^tf_/ { sub(/^tf_/, ""); print } /^LIBS$/ { seen_libs = 1 }' | sort -u
}

# The other src/ folders a library's sources include, sorted, one a line.
included_libs() {
  local lib="$1"
  { grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "$src/$lib" \
      --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' || true; } |
    sed -E 's/.*"([a-z_]+)\//\1/' | sort -u |
    while read -r folder; do
      [[ "$folder" != "$lib" && -d "$src/$folder" ]] && echo "$folder"
    done
  return 0
}

status=0
for cmake in "$src"/*/CMakeLists.txt; do
  lib="$(basename "$(dirname "$cmake")")"
  declared="$(declared_libs "$cmake")"
  included="$(included_libs "$lib")"

  if [[ -z "${allowed[$lib]+set}" ]]; then
    echo "src/$lib: not in the list of layers in $(basename "$0"); add its allowed edges"
    status=1
    continue
  fi
  for dep in $included; do
    if [[ " ${allowed[$lib]} " != *" $dep "* ]]; then
      echo "src/$lib includes src/$dep: that edge is not allowed"
      status=1
    fi
  done
  missing="$(comm -13 <(echo "$declared") <(echo "$included") | sed '/^$/d')"
  extra="$(comm -23 <(echo "$declared") <(echo "$included") | sed '/^$/d')"
  for dep in $missing; do
    echo "src/$lib includes src/$dep but its LIBS lack tf_$dep"
    status=1
  done
  for dep in $extra; do
    echo "src/$lib links tf_$dep but includes nothing from src/$dep"
    status=1
  done
done

if [[ $status -eq 0 ]]; then
  echo "Every library links exactly what it includes"
fi
exit $status
