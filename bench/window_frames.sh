#!/bin/sh
# Frame times in a real window: starts Xvfb (a screen large enough for a
# 1080 x 1920 window), runs bench_window_frames through SDL's accelerated
# renderer (Mesa's CPU rasteriser under Xvfb), then the play field's draw against
# plain SDL calls at both sizes. Each benchmark is repeated REPEAT times (5 by
# default) and its median reported.
#   bench/window_frames.sh [BUILD_DIR] [extra benchmark flags...]
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
repeat=${REPEAT:-5}
here=$(cd "$(dirname "$0")" && pwd)
export TILEFALL_ASSETS="${TILEFALL_ASSETS:-$here/../assets}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-opengl}"
flags="--benchmark_repetitions=$repeat --benchmark_report_aggregates_only=true"
xvfb-run -a -s "-screen 0 1280x2000x24" "$build/bench/bench_window_frames" $flags "$@"
"$build/bench/bench_draw_play_field" $flags "$@"
