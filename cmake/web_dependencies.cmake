# The libraries the game links in the browser, built for WebAssembly by
# scripts/build-web-deps.sh into the prefix given as CMAKE_PREFIX_PATH. Nothing
# here is looked for outside that prefix and emscripten's own system root.
if(NOT CMAKE_PREFIX_PATH)
  message(FATAL_ERROR "The web build needs -DCMAKE_PREFIX_PATH=<prefix of scripts/build-web-deps.sh>")
endif()
list(GET CMAKE_PREFIX_PATH 0 TILEFALL_WEB_DEPS_PREFIX)
# emscripten's tool chain searches only below its find roots: the prefix is the
# first, ahead of emscripten's own system root, whose SDL2 package file names
# emscripten's downloaded SDL port instead of a library.
list(PREPEND CMAKE_FIND_ROOT_PATH ${TILEFALL_WEB_DEPS_PREFIX})
set(SDL2_DIR ${TILEFALL_WEB_DEPS_PREFIX}/lib/cmake/SDL2)
set(ENV{PKG_CONFIG_LIBDIR} "${TILEFALL_WEB_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(OPENSSL_ROOT_DIR ${TILEFALL_WEB_DEPS_PREFIX})
set(OPENSSL_USE_STATIC_LIBS TRUE)

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(cereal REQUIRED)
find_package(CLI11 REQUIRED CONFIG)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# The SDL libraries are built static, whose package files name their targets "-static".
foreach(sdl SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${sdl})
    add_library(${sdl} ALIAS ${sdl}-static)
  endif()
endforeach()
# The page runs on one thread: the targets that name threads link nothing.
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()
