#!/usr/bin/env bash
# Builds every library the game links for WebAssembly with Debian's emscripten,
# from Debian's own source packages, into a cache folder outside the work tree:
#   ${TILEFALL_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tilefall-web-deps}/<key>
# The key comes from the source packages' versions, emcc's version and this
# script, so a finished prefix is reused until one of them changes. The last line
# on standard output is the prefix (for CMAKE_PREFIX_PATH); progress and each
# library's build time go to standard error.
#   JOBS=<n>   parallel compile jobs (default: the processor count)
# The source list lives in the cache's own apt state folder: the system's apt
# configuration and lists are read but never changed.
set -euo pipefail

JOBS="${JOBS:-$(nproc)}"
ROOT="${TILEFALL_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tilefall-web-deps}"
SCRIPT="$(readlink -f "$0")"
log() { echo "web-deps: $*" >&2; }

# Source package name, for every library the game links in the browser.
PACKAGES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer fribidi
          sqlite3 openssl fmtlib spdlog nlohmann-json3 cli11)

sudo_if_needed() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

# Tools: emscripten itself, dpkg-source, tclsh (SQLite's amalgamation), the
# cereal headers (its source package is header-only and the -dev package holds
# exactly those headers).
need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v dpkg-source >/dev/null || need+=(dpkg-dev)
command -v tclsh >/dev/null || need+=(tcl)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
[ -f /usr/include/cereal/cereal.hpp ] || need+=(libcereal-dev)
if [ ${#need[@]} -gt 0 ]; then
  log "installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "$(dirname "$SCRIPT")/wait-for-package-lock.sh"
  sudo_if_needed apt-get -o DPkg::Lock::Timeout=300 update -qq
  sudo_if_needed apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${need[@]}"
fi

# --- the script's own apt state: deb-src lines for this machine's Debian release
. /etc/os-release
CODENAME="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
MIRROR="${TILEFALL_DEBIAN_MIRROR:-}"
if [ -z "$MIRROR" ]; then
  # The archive the system's own lists name, else Debian's.
  MIRROR="$(grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
            /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | tr -d ' ')" || true
  MIRROR="${MIRROR:-http://deb.debian.org/debian}"
fi
MIRROR="${MIRROR%/}"
APT="$ROOT/apt"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/state" "$APT/etc" "$ROOT/sources"
cat > "$APT/etc/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR $CODENAME main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR $CODENAME-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${MIRROR}-security $CODENAME-security main
EOF
APT_OPTS=(-o "Dir::Etc::SourceList=$APT/etc/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State=$APT/state" -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache"
          -o "Dir::Etc::Preferences=/dev/null" -o Dir::Etc::PreferencesParts=/dev/null
          -o Debug::NoLocking=1)
# As root apt hands downloads to its _apt user, which cannot write in this folder.
[ "$(id -u)" -ne 0 ] || APT_OPTS+=(-o APT::Sandbox::User=root)
if ! apt-get "${APT_OPTS[@]}" -qq update >&2; then
  ls "$APT/lists/"*Sources* >/dev/null 2>&1 || { log "cannot read the source lists"; exit 1; }
  log "apt update failed: using the lists read before"
fi

# --- each package's source, newest version first; a version whose files the
# archive does not serve (a security update not mirrored) falls back to the next.
declare -A VERSION
cd "$ROOT/sources"
for pkg in "${PACKAGES[@]}"; do
  mapfile -t versions < <(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" 2>/dev/null \
    | awk -v p="$pkg" '/^Package:/{ok=($2==p)} ok&&/^Version:/{print $2}' | sort -u \
    | while read -r v; do echo "$v"; done | sort -V -r)
  [ ${#versions[@]} -gt 0 ] || { log "no source package $pkg"; exit 1; }
  # sort -V is close to dpkg's order; settle the order with dpkg itself.
  for ((i = 0; i < ${#versions[@]}; i++)); do for ((j = i + 1; j < ${#versions[@]}; j++)); do
    if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
      t="${versions[i]}"; versions[i]="${versions[j]}"; versions[j]="$t"; fi; done; done
  for v in "${versions[@]}"; do
    if apt-get "${APT_OPTS[@]}" -qq source --download-only "$pkg=$v" >/dev/null 2>&1; then
      VERSION[$pkg]="$v"; break
    fi
  done
  [ -n "${VERSION[$pkg]:-}" ] || { log "no version of $pkg could be downloaded"; exit 1; }
done

KEY="$( { for pkg in "${PACKAGES[@]}"; do echo "$pkg=${VERSION[$pkg]}"; done
          emcc --version | sed -n 1p; cat "$SCRIPT"; } | sha256sum | cut -c1-16)"
PREFIX="$ROOT/$KEY"
if [ -f "$PREFIX/.complete" ]; then
  log "reusing $PREFIX"
  echo "$PREFIX"
  exit 0
fi
log "building into $PREFIX with $JOBS jobs"
rm -rf "$PREFIX" "$ROOT/work-$KEY"
WORK="$ROOT/work-$KEY"
mkdir -p "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$WORK"

unpack() {  # unpack <pkg>: the Debian source tree with its patches, path on stdout
  local pkg="$1" v="${VERSION[$1]}"
  local dsc
  dsc="$(ls "$ROOT/sources/${pkg}_${v#*:}.dsc")"
  dpkg-source --no-check -x "$dsc" "$WORK/$pkg" >/dev/null 2>&1
  echo "$WORK/$pkg"
}

export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
OPT=(-O2)
CM=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_C_FLAGS_RELEASE="${OPT[*]} -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="${OPT[*]} -DNDEBUG" -G Ninja)
cmake_lib() {  # cmake_lib <source dir> <cmake options...>
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/build-web" "${CM[@]}" "$@" >"$src/build-web.log" 2>&1 \
    || { tail -30 "$src/build-web.log" >&2; return 1; }
  cmake --build "$src/build-web" -j "$JOBS" >>"$src/build-web.log" 2>&1 \
    && cmake --install "$src/build-web" >>"$src/build-web.log" 2>&1 \
    || { tail -30 "$src/build-web.log" >&2; return 1; }
}

build_zlib() {
  local s; s="$(unpack zlib)"
  (cd "$s" && CFLAGS="${OPT[*]}" emconfigure ./configure --static --prefix="$PREFIX" \
     && emmake make -j "$JOBS" libz.a && emmake make install) >"$s/build-web.log" 2>&1 \
    || { tail -30 "$s/build-web.log" >&2; return 1; }
}
build_libpng() {
  local s; s="$(unpack libpng1.6)"
  cmake_lib "$s" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=OFF
}
build_freetype() {  # on the zlib above: left to itself it compiles in a copy of its own
  local s; s="$(unpack freetype)"
  cmake_lib "$s" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$PREFIX"
}
build_sdl2() {
  local s; s="$(unpack libsdl2)"
  cmake_lib "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_sdl2_ttf() {
  local s; s="$(unpack libsdl2-ttf)"
  cmake_lib "$s" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_image() {  # the packed pictures are PNG: nothing else
  local s; s="$(unpack libsdl2-image)"
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  cmake_lib "$s" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON "${off[@]}"
}
build_sdl2_mixer() {  # WAV, MP3 through its bundled dr_mp3, OGG through its bundled stb_vorbis
  local s; s="$(unpack libsdl2-mixer)"
  cmake_lib "$s" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_OGG=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
}
build_fribidi() {  # its own build is meson: the library is a handful of C files with tables shipped
  local s; s="$(unpack fribidi)"
  local v="${VERSION[fribidi]%%-*}"
  v="${v#*:}"
  local major="${v%%.*}" rest="${v#*.}"
  sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
      -e "s/@FRIBIDI_VERSION@/$v/; s/@FRIBIDI_MAJOR_VERSION@/$major/; s/@FRIBIDI_MINOR_VERSION@/${rest%%.*}/" \
      -e "s/@FRIBIDI_MICRO_VERSION@/${rest#*.}/; s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/" \
      -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//; s/@configure_input@//" \
      "$s/lib/fribidi-config.h.in" > "$s/lib/fribidi-config.h"
  printf '#define HAVE_STDLIB_H 1\n#define HAVE_STRING_H 1\n#define HAVE_STRINGIZE 1\n#define STDC_HEADERS 1\n#define HAVE_MEMSET 1\n#define HAVE_STRDUP 1\n' > "$s/lib/config.h"
  mkdir -p "$s/o" "$PREFIX/include/fribidi"
  (cd "$s/o" && ls ../lib/*.c | xargs -P "$JOBS" -I{} emcc "${OPT[@]}" -DHAVE_CONFIG_H -DFRIBIDI_LIB_STATIC \
     -DFRIBIDI_BUILD -I../lib -c {} && emar rcs "$PREFIX/lib/libfribidi.a" ./*.o) >"$s/build-web.log" 2>&1 \
    || { tail -30 "$s/build-web.log" >&2; return 1; }
  cp "$s"/lib/fribidi*.h "$PREFIX/include/fribidi/"
  cat > "$PREFIX/lib/pkgconfig/fribidi.pc" <<EOF
prefix=$PREFIX
Name: fribidi
Description: Unicode bidirectional algorithm
Version: $v
Libs: -L\${prefix}/lib -lfribidi
Cflags: -I\${prefix}/include/fribidi -DFRIBIDI_LIB_STATIC
EOF
}
build_sqlite3() {  # the amalgamation made by its own tool, compiled as one file
  local s; s="$(unpack sqlite3)"
  (cd "$s" && mkdir -p bld && cd bld && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null \
     && emcc "${OPT[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o \
     && emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$PREFIX/include/") \
     >"$s/build-web.log" 2>&1 || { tail -30 "$s/build-web.log" >&2; return 1; }
}
build_openssl() {  # libcrypto only, portable C: no assembly, threads, sockets or loadable modules
  local s; s="$(unpack openssl)"
  (cd "$s" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="${OPT[*]}" ./Configure linux-generic32 --prefix="$PREFIX" \
     --libdir=lib no-asm no-threads no-shared no-dso no-engine no-async no-sock no-afalgeng no-ui-console \
     no-tests no-module no-legacy no-comp no-ct no-ocsp no-ts no-cms no-srp no-psk no-srtp \
     no-aria no-bf no-camellia no-cast no-idea no-mdc2 no-rc2 no-rc4 no-rc5 no-seed no-sm2 no-sm3 no-sm4 \
     no-whirlpool no-ec2m no-siphash no-scrypt no-ssl no-tls no-dtls \
     && sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile \
     && make -j "$JOBS" build_generated && make -j "$JOBS" libcrypto.a \
     && cp libcrypto.a "$PREFIX/lib/" && cp -r include/openssl "$PREFIX/include/") \
     >"$s/build-web.log" 2>&1 || { tail -30 "$s/build-web.log" >&2; return 1; }
}
build_fmt() {
  local s; s="$(unpack fmtlib)"
  cmake_lib "$s" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_FUZZ=OFF
}
build_spdlog() {
  local s; s="$(unpack spdlog)"
  cmake_lib "$s" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_NO_THREAD_ID=ON -DSPDLOG_NO_TLS=ON
}
build_nlohmann_json() {
  local s; s="$(unpack nlohmann-json3)"
  cmake_lib "$s" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_cli11() {
  local s; s="$(unpack cli11)"
  cmake_lib "$s" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
}
build_cereal() {  # header-only: the -dev package's headers and a package file for find_package
  cp -r /usr/include/cereal "$PREFIX/include/"
  mkdir -p "$PREFIX/lib/cmake/cereal"
  cat > "$PREFIX/lib/cmake/cereal/cereal-config.cmake" <<'EOF'
if(NOT TARGET cereal::cereal)
  add_library(cereal::cereal INTERFACE IMPORTED)
  set_target_properties(cereal::cereal PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF
}

STEPS=(zlib libpng freetype sdl2 sdl2_ttf sdl2_image sdl2_mixer fribidi sqlite3 openssl fmt spdlog
       nlohmann_json cli11 cereal)
total_start=$SECONDS
for step in "${STEPS[@]}"; do
  start=$SECONDS
  "build_$step" || { log "$step failed"; exit 1; }
  log "$(printf '%-14s %4d s' "$step" $((SECONDS - start)))"
done
log "$(printf '%-14s %4d s (%d jobs)' all $((SECONDS - total_start)) "$JOBS")"
{ for pkg in "${PACKAGES[@]}"; do echo "$pkg=${VERSION[$pkg]}"; done; } > "$PREFIX/versions.txt"
rm -rf "$WORK"
touch "$PREFIX/.complete"
echo "$PREFIX"
