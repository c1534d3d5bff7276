#!/usr/bin/env bash
# The browser build tested in Debian's chromium: serves build-web/ on 127.0.0.1
# with the development file host and runs tests/web/web_game_test.mjs against it,
# comparing its pictures with the headless game's (the screen gallery's).
#   scripts/test-web.sh BUILD_DIR WEB_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
web_dir="${2:-build-web}"
out="$web_dir-test"

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "test-web: $tool is not installed (scripts/install-deps.sh --web)" >&2; exit 1; }
done
[ -f "$web_dir/index.html" ] || { echo "test-web: $web_dir/index.html is missing (make web)" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
# The headless pictures the browser's are held against.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build_dir/tilefall-tools" gallery --out "$out/reference" \
  --assets "$PWD/assets" --languages English --sizes 540x960 \
  --known-findings "$PWD/app/gallery/known_findings.txt" >"$out/reference.json" 2>"$out/reference.err" || true
[ -f "$out/reference/song_list/top__English__540x960.png" ] || { cat "$out/reference.err" >&2; exit 1; }

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$build_dir/tilefall-tools" serve --root "$PWD/$web_dir" --port "$port" >"$out/serve.json" 2>"$out/serve.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '"url"' "$out/serve.json" 2>/dev/null && break
  sleep 0.05
done

node tests/web/web_game_test.mjs --url "http://127.0.0.1:$port/" --reference "$out/reference" --out "$out"
