#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build side by side (at most JOBS at a
# time) for SECONDS each, each on a working copy of its seeds, and prints the
# executions per target. Exit status 1 when a target found a fault (its input is
# saved as <build>/fuzz-findings/<target>/crash-*; copy it into
# fuzz/corpus/<target>/ once mended, so `make test` replays it).
#   usage: run-fuzz.sh BUILD_DIR SECONDS JOBS
set -uo pipefail
build=$1 seconds=$2 jobs=$3
work="$build/fuzz-work" findings="$build/fuzz-findings"
rm -rf "$work"
mkdir -p "$work" "$findings"

targets=()
for seeds in "$build"/fuzz/*.seeds; do targets+=("$(basename "$seeds" .seeds)"); done

run_one() {
  local name=$1 corpus="$work/$1/corpus"
  mkdir -p "$corpus" "$findings/$name"
  # libFuzzer reads folders of seeds: packed files are copied in.
  while IFS= read -r seed; do
    [ -z "$seed" ] && continue
    if [ -d "$seed" ]; then cp -r "$seed"/. "$corpus"/ 2>/dev/null; elif [ -f "$seed" ]; then cp "$seed" "$corpus"/; fi
  done < "$build/fuzz/$name.seeds"
  TILEFALL_ASSETS="${TILEFALL_ASSETS:-$(dirname "$0")/../assets}" \
    "$build/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name/" >"$work/$name.log" 2>&1
  echo $? >"$work/$name.status"
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

failed=0
printf '%-22s %14s %s\n' target executions result
for name in "${targets[@]}"; do
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' | tail -1)
  status=$(cat "$work/$name.status")
  result=clean
  if [ "$status" != 0 ]; then result="FINDING (see $work/$name.log)"; failed=1; fi
  printf '%-22s %14s %s\n' "$name" "${execs:-?}" "$result"
done
exit $failed
