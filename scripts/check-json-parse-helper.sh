#!/usr/bin/env bash
# Every JSON text the game and its tools read goes through the one parse helper
# (src/platform/json_parse.h), which refuses a raw NUL byte the JSON library's
# lexer would take for the end of input. Lists any other call of the library's
# parse or accept in src/ and app/ and fails when there is one.
set -euo pipefail
root="${1:-.}"
found=$(grep -rnE '(json|ordered_json)::(parse|accept|sax_parse)\(' "$root/src" "$root/app" \
          --include='*.cpp' --include='*.h' | grep -v '^'"$root"'/src/platform/json_parse.h:' || true)
if [[ -n "$found" ]]; then
  echo "JSON parsed outside the parse helper (use ParseJsonText, ParseJsonOrDiscarded or ParseJsonOrThrow):"
  echo "$found"
  exit 1
fi
