#!/usr/bin/env bash
# Resident memory (VmRSS) of the game in a real window under Xvfb, at the song
# list and in a run, beside a bare SDL window of the same size asking for the
# same renderer. Prints each sample and the medians.
#   bench/window/resident_memory.sh [BUILD_DIR] [RUNS] [STOREID]   (TILEFALL_GAME=path: that executable)
# With AUDIO_DRIVER=disk the game plays through SDL's disk driver into /dev/null,
# so what an audio device holds (the mixer, the menu music) is counted too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
song=${3:-canon}
game=${TILEFALL_GAME:-$build/tilefall}  # or another build of the game, to compare
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

cc -O2 -o "$work/bare" "$here/bare_sdl_window.c" $(sdl2-config --cflags --libs)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 0.5
export DISPLAY=$display
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
if [[ -n ${AUDIO_DRIVER:-} ]]; then
  export SDL_AUDIODRIVER=$AUDIO_DRIVER
  [[ $AUDIO_DRIVER == disk ]] && export SDL_DISKAUDIOFILE=/dev/null
fi

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# Waits until the state file says what `test` (a jq filter) asks, or gives up.
wait_state() {
  local file=$1 test=$2 limit=$3 start=$SECONDS
  while (( SECONDS - start < limit )); do
    [[ -s $file ]] && jq -e "$test" "$file" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

bare=() first=() list=() play=()
for ((i = 0; i < runs; i++)); do
  "$work/bare" & pid=$!
  sleep 3
  bare+=("$(rss_kb $pid)")
  kill $pid; wait $pid 2>/dev/null || true

  data=$work/data$i; mkdir -p "$data"
  "$game" --data-dir "$data" --no-focus-pause --state-file "$work/state$i.json" >"$work/log$i" 2>&1 & pid=$!
  if wait_state "$work/state$i.json" '.scenes | index("Music_")' 30; then
    sleep 3  # the list drawn and settled, the first day's reward offered over it
    first+=("$(rss_kb $pid)")
    # Claim the reward (a click on its button, from the state file's rectangle,
    # in window points) and measure the bare list as a returning player sees it.
    claim=$(jq -r '.controls[] | select(.path == "Reward_/DailyReward/Panel/Claim") | .rect | "\(.[0] + .[2] / 2 | floor) \(.[1] + .[3] / 2 | floor)"' "$work/state$i.json")
    window=$(xdotool search --pid $pid | head -1)
    if [[ -n $claim && -n $window ]]; then
      xdotool mousemove --window "$window" $claim click 1
      if wait_state "$work/state$i.json" '(.scenes | index("Reward_")) == null' 10; then
        sleep 3
        list+=("$(rss_kb $pid)")
      fi
    fi
    [[ ${#list[@]} -gt $i ]] || echo "run $i: the reward popup did not close" >&2
  else
    echo "run $i: the song list did not open" >&2
  fi
  kill $pid; wait $pid 2>/dev/null || true

  data=$work/play$i; mkdir -p "$data"
  "$game" --data-dir "$data" --no-focus-pause --autoplay --play "$song" --state-file "$work/pstate$i.json" \
    >"$work/plog$i" 2>&1 & pid=$!
  if wait_state "$work/pstate$i.json" '.run != null and .run.nTiles > 0' 30; then
    sleep 5  # tiles falling, hits shown
    play+=("$(rss_kb $pid)")
  else
    echo "run $i: the run did not start" >&2
  fi
  kill $pid; wait $pid 2>/dev/null || true
  echo "sample $i: bare ${bare[-1]} kB, song list ${list[-1]:-?} kB (under the first reward ${first[-1]:-?} kB), run ${play[-1]:-?} kB"
done

b=$(printf '%s\n' "${bare[@]}" | median)
l=$(printf '%s\n' "${list[@]}" | median)
f=$(printf '%s\n' "${first[@]}" | median)
p=$(printf '%s\n' "${play[@]}" | median)
awk -v b="$b" -v l="$l" -v f="$f" -v p="$p" 'BEGIN {
  printf "median VmRSS: bare SDL window %.1f MB; song list %.1f MB (bare + %.1f); under the first reward %.1f MB (bare + %.1f); run %.1f MB (bare + %.1f)\n",
         b / 1024, l / 1024, (l - b) / 1024, f / 1024, (f - b) / 1024, p / 1024, (p - b) / 1024 }'
