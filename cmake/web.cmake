# The browser build (-DTILEFALL_WEB=ON under emcmake): only the game, its platform
# layer in the forms a page can run (src/platform/browser/ in place of the
# desktop files listed here), and the page around it in the build tree.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TILEFALL_WEB needs emscripten's tool chain: emcmake cmake -DTILEFALL_WEB=ON ...")
endif()
set(TILEFALL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TILEFALL_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Desktop sources whose work has a browser form under src/platform/browser/ (or
# which the page does without), relative to the project.
set(TILEFALL_DESKTOP_ONLY_SOURCES
  src/platform/web/web_request.cpp        # libcurl: the browser's fetch
  src/platform/web/internet_reachability.cpp  # network interfaces: navigator.onLine
  app/quit_signals.cpp                    # signals: the page has none
)

# The gaps of emscripten's C++ library, worked around in one folder: its headers
# come first on the include path (<coroutine> among them).
set(TILEFALL_WEB_COMPAT_DIR ${PROJECT_SOURCE_DIR}/src/platform/browser/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine "SHELL:-isystem ${TILEFALL_WEB_COMPAT_DIR}"
  "SHELL:-include ${TILEFALL_WEB_COMPAT_DIR}/web_compat.h")
# Exceptions are caught (the JSON reader and the file checks throw); a routine's
# awaiter that hands over to another coroutine is a tail call (WebAssembly's
# tail calls: Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
# Debian's emcc minifies the page's script with node's acorn, which Debian keeps
# under /usr/share/nodejs, off the path of a node not from Debian.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")

# tf_web_game(<target>): the game executable's page: <target>.js and .wasm, with
# index.html, its scripts and the packed content copied beside them.
function(tf_web_game target)
  target_link_options(${target} PRIVATE
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=64MB"
    "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "SHELL:-s ENVIRONMENT=web" "SHELL:-lidbfs.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  set(page ${PROJECT_BINARY_DIR})
  # The page shell of web/ when there is one, else a plain page that starts the game.
  file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.js
       ${PROJECT_SOURCE_DIR}/web/*.css)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/web/index.html)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/web_placeholder_index.html ${page}/index.html COPYONLY)
  endif()
  set(copy_page_files)
  if(page_files)
    set(copy_page_files COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${page}/)
  endif()
  # Copies, never links: the page's server refuses links out of its root.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${page}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${page}/assets
    COMMAND ${CMAKE_COMMAND} -DASSETS=${PROJECT_SOURCE_DIR}/assets -DOUT=${page}/content-files.json
            -P ${PROJECT_SOURCE_DIR}/cmake/web_content_list.cmake
    ${copy_page_files}
    VERBATIM)
endfunction()
