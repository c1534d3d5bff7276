# The browser build (-DTILEFALL_WEB=ON under emcmake): only the game, its platform
# layer in the forms a page can run (src/platform/browser/ in place of the
# desktop files listed here), and the page around it in the build tree.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TILEFALL_WEB needs emscripten's tool chain: emcmake cmake -DTILEFALL_WEB=ON ...")
endif()
set(TILEFALL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TILEFALL_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The desktop sources the browser's forms replace (TILEFALL_BROWSER_REPLACED_SOURCES,
# relative to the project) and the page's link options (TILEFALL_BROWSER_LINK_OPTIONS).
include(${PROJECT_SOURCE_DIR}/src/platform/browser/browser.cmake)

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
  target_link_options(${target} PRIVATE ${TILEFALL_BROWSER_LINK_OPTIONS}
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=64MB" "SHELL:-s ENVIRONMENT=web")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  set(page ${PROJECT_BINARY_DIR})
  file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.js
       ${PROJECT_SOURCE_DIR}/web/*.css)
  # Copies, never links: the page's server refuses links out of its root.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${page}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${page}/assets
    COMMAND ${CMAKE_COMMAND} -DASSETS=${PROJECT_SOURCE_DIR}/assets -DOUT=${page}/content-files.json
            -P ${PROJECT_SOURCE_DIR}/cmake/web_content_list.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${page}/
    VERBATIM)
endfunction()
