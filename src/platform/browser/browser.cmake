# The browser's forms of the platform layer: the desktop sources they replace,
# left out of the web build (cmake/web.cmake), and the page's link options.
#
# Every file of this folder, and every "*_browser.cpp" elsewhere, compiles only
# under emscripten (#ifdef __EMSCRIPTEN__); the desktop files they replace
# compile only outside it, so either build may take every source:
#   src/platform/web/web_request.cpp            -> web_request_fetch.cpp (emscripten_fetch)
#   src/platform/web/internet_reachability.cpp  -> internet_reachability_browser.cpp (navigator.onLine)
#   src/platform/host_frames.cpp                -> host_frames_browser.cpp (emscripten_set_main_loop)
#   src/platform/files_changed.cpp              -> files_changed_browser.cpp (the page's IndexedDB copy)
#   src/platform/page_state.cpp                 -> page_state_browser.cpp (window.tilefall.state())
#   src/core/files/data_folder_lock.cpp (flock) -> src/core/files/data_folder_lock_browser.cpp (the page's lock;
#                                                  the desktop file stays in both builds: its message
#                                                  for a held folder serves both)
#   app/quit_signals.cpp                        -> quit_signals_browser.cpp (no signals)
#   src/platform/display_present.cpp            -> display_present_browser.cpp (the page's canvas)
#   Device::OpenURL's xdg-open                  -> open_link_browser.cpp (window.open)
set(TILEFALL_BROWSER_REPLACED_SOURCES
  src/platform/web/web_request.cpp
  src/platform/web/internet_reachability.cpp
  src/platform/host_frames.cpp
  src/platform/files_changed.cpp
  src/platform/page_state.cpp
  src/platform/display_present.cpp
  app/quit_signals.cpp)

# The game's link options for the page (web/index.html, web/tilefall-page.js):
# fetch, the IndexedDB file system and what the page's script calls; and the
# page's helpers SDL's own browser code calls (its audio resumes its context on
# the first gesture through autoResumeAudioContext), which emcc links only when
# asked, as its own SDL port asks. Their names begin with "$", which the
# generated build would escape: emcc reads them from a file.
set(TILEFALL_BROWSER_JS_HELPERS ${CMAKE_BINARY_DIR}/browser_js_helpers.txt)
file(WRITE ${TILEFALL_BROWSER_JS_HELPERS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(TILEFALL_BROWSER_LINK_OPTIONS
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TILEFALL_BROWSER_JS_HELPERS}"
  "SHELL:-s FETCH=1"
  "SHELL:-lidbfs.js"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_tilefall_page_state']"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','callMain','UTF8ToString','addRunDependency','removeRunDependency']")
