#!/usr/bin/env bash
# The set-up script waits while another process holds the package manager's
# lock, says so, and gives up with a message after its time limit. A background
# flock on a temporary file plays the other install.
set -uo pipefail

wait_for_lock="$(dirname "$0")/../../scripts/wait-for-package-lock.sh"
dir=$(mktemp -d)
holder=""
cleanup() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; fi
  rm -rf "$dir"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

export TILEFALL_PACKAGE_LOCKS="$dir/lock-frontend $dir/lock"
export TILEFALL_PACKAGE_LOCK_POLL=0.1

# Holds $dir/lock for $1 seconds in the background, like an install in progress.
hold_lock() {
  rm -f "$dir/held"
  flock -o "$dir/lock" -c "touch '$dir/held'; sleep $1" >/dev/null 2>&1 &
  holder=$!
  while [ ! -e "$dir/held" ]; do sleep 0.05; done
}

# Nobody holds it: no wait, no word.
touch "$dir/lock"
out=$("$wait_for_lock" 2>&1) || fail "a free lock failed: $out"
[ -z "$out" ] || fail "a free lock printed: $out"

# Held for a second: says it waits, returns once the holder let go.
hold_lock 1
out=$(TILEFALL_PACKAGE_LOCK_TIMEOUT=30 "$wait_for_lock" 2>&1) || fail "waiting for a released lock failed: $out"
grep -q "Waiting for another package install to finish: $dir/lock is held by process $holder" <<< "$out" ||
  fail "no waiting message: $out"
kill -0 "$holder" 2>/dev/null && fail "returned while the lock was still held"
wait "$holder" 2>/dev/null
holder=""

# Held past the limit: gives up with a message on standard error, exit 1.
hold_lock 3
err=$(TILEFALL_PACKAGE_LOCK_TIMEOUT=1 "$wait_for_lock" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 1 ] || fail "exit $code after the time limit, 1 expected"
grep -q "still busy after 1 s ($dir/lock is held by process $holder)" <<< "$err" || fail "no give-up message: $err"

[ "$failures" -eq 0 ] && echo "package lock: all cases passed"
exit "$failures"
