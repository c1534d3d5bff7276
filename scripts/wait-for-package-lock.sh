#!/usr/bin/env bash
# Waits while another process holds the package manager's locks (another install
# or update running), saying so, so that an install started meanwhile waits for
# it instead of failing at once. Exits 1 when the locks are still held after the
# time limit.
#
# Settings, from the environment (tests point them at a lock of their own):
#   TILEFALL_PACKAGE_LOCKS         lock files, separated by spaces (default: dpkg's and apt's)
#   TILEFALL_PACKAGE_LOCK_TIMEOUT  seconds to wait at most (default: 300)
#   TILEFALL_PACKAGE_LOCK_POLL     seconds between looks (default: 2)
set -euo pipefail

read -r -a locks <<< "${TILEFALL_PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"
timeout=${TILEFALL_PACKAGE_LOCK_TIMEOUT:-300}
poll=${TILEFALL_PACKAGE_LOCK_POLL:-2}

# How /proc/locks names a file: MAJOR:MINOR:INODE, the device numbers in hex.
lock_id() {
  local dev inode
  read -r dev inode < <(stat -L -c '%d %i' "$1" 2>/dev/null) || return 1
  printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$inode"
}

# Prints "FILE PID" for the first lock some process holds (flock or fcntl, as
# dpkg and apt take them); fails when none is held. Waiting requests ("->") hold nothing.
held_lock() {
  local lock id pid
  for lock in "${locks[@]}"; do
    id=$(lock_id "$lock") || continue
    pid=$(awk -v id="$id" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks 2>/dev/null) || continue
    if [ -n "$pid" ]; then
      echo "$lock $pid"
      return 0
    fi
  done
  return 1
}

start=$SECONDS
announced=0
while holder=$(held_lock); do
  read -r lock pid <<< "$holder"
  if ((SECONDS - start >= timeout)); then
    echo "The package manager is still busy after ${timeout} s ($lock is held by process $pid); try again once it has finished" >&2
    exit 1
  fi
  if ((!announced)); then
    name=$(cat "/proc/$pid/comm" 2>/dev/null || echo "unknown")
    echo "Waiting for another package install to finish: $lock is held by process $pid ($name); waiting up to ${timeout} s"
    announced=1
  fi
  sleep "$poll"
done
if ((announced)); then echo "The package manager is free again after $((SECONDS - start)) s"; fi
