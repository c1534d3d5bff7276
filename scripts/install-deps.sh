#!/usr/bin/env bash
# Installs the Debian packages Tilefall needs to build, test and run.
# This is the one list of system packages; everything else is built from the tree.
#   --fuzz   also the developer's clang tool chain (clang with libFuzzer and the
#            sanitizer run-times, clang-format), for `make fuzz`, `make test-sanitize`
#            and `make format`; the default install stays without it.
#   --web    also what the browser build's test needs (`make test-web`): Debian's
#            chromium, Node.js and npm.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config make python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core libfribidi-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev
  libprotobuf-dev protobuf-compiler
  libcereal-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
)
FUZZ_PACKAGES=(clang libclang-rt-14-dev clang-format-14)
WEB_PACKAGES=(chromium)
# Node.js and npm only when the machine has none: one installed another way (such
# as with npm bundled) is kept rather than replaced by Debian's.
if ! command -v npm >/dev/null; then WEB_PACKAGES+=(nodejs npm); fi

for arg in "$@"; do
  case "$arg" in
    --fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
    --web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
    *) echo "usage: $0 [--fuzz] [--web]" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may be running: wait for it rather than fail on its lock. apt's
# own lock timeout covers the moment between the wait and apt taking the lock.
wait_for_lock="$(dirname "$0")/wait-for-package-lock.sh"
apt_lock_wait=(-o "DPkg::Lock::Timeout=${TILEFALL_PACKAGE_LOCK_TIMEOUT:-300}")
"$wait_for_lock"
$SUDO apt-get "${apt_lock_wait[@]}" update -qq
"$wait_for_lock"
$SUDO apt-get "${apt_lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
