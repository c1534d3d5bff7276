#!/usr/bin/env bash
# The Debian package unpacked into a temporary root (dpkg -x) holds the game, its
# tools, its content, a desktop entry and an icon; the game started from there
# finds its content next to itself (not the build's, not the working directory's)
# and keeps the player's data in the per-user data folder. Runs when `make package`
# has built a package of the current build; skipped (77) otherwise.
set -euo pipefail
build_dir=$1

deb=$(ls -t "$build_dir"/tilefall_*.deb 2>/dev/null | head -n 1 || true)
if [[ -z $deb ]]; then
  echo "no package in $build_dir: run make package"
  exit 77
fi
if [[ $build_dir/tilefall -nt $deb ]]; then
  echo "the package $deb is older than the build: run make package"
  exit 77
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

dpkg -x "$deb" "$root/first"
for file in usr/bin/tilefall usr/bin/tilefall-tools usr/share/applications/tilefall.desktop \
            usr/share/icons/hicolor/128x128/apps/tilefall.png usr/share/tilefall/settings/deployment.json; do
  [[ -e $root/first/$file ]] || fail "the package lacks $file"
done
grep -q '^Exec=tilefall$' "$root/first/usr/share/applications/tilefall.desktop" || fail "the desktop entry runs no tilefall"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"

# Moved after unpacking, started from another folder, with no content named.
mv "$root/first/usr" "$root/moved"
run_game() {
  (cd "$root" && env -u TILEFALL_ASSETS HOME="$root/home" XDG_DATA_HOME="$root/xdg" \
     SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/moved/bin/tilefall" --headless --frames 20 "$@")
}
output=$(run_game 2>&1) || fail "the unpacked game did not run: $output"
[[ -d $root/xdg/tilefall ]] || fail "no player data in \$XDG_DATA_HOME/tilefall"
"$root/moved/bin/tilefall-tools" --version >/dev/null || fail "the unpacked tools do not run"

# It was the package's own content: without its catalogue the game names that folder.
mv "$root/moved/share/tilefall/settings" "$root/settings-aside"
if output=$(run_game 2>&1); then fail "the game ran without the package's deployment settings"; fi
[[ $output == *"$root/moved/share/tilefall"* ]] || fail "the game did not look in the package's content: $output"
echo "ok: $deb"
