# tf_target_sources(<list variable>): the sources of this build's target, the
# browser's forms (src/platform/browser/) in place of the desktop files listed in
# src/platform/browser/browser.cmake for the web build, and left out of the desktop build.
function(tf_target_sources var)
  set(sources ${${var}})
  if(TILEFALL_WEB)
    foreach(desktop IN LISTS TILEFALL_BROWSER_REPLACED_SOURCES)
      list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${desktop})
    endforeach()
  else()
    foreach(source IN LISTS sources)
      string(FIND "${source}" "${PROJECT_SOURCE_DIR}/src/platform/browser/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# Warnings as errors: on in `make test` and CI builds, off by default so that a newer
# compiler's new warnings on a player's machine do not stop `make run`.
option(TILEFALL_WERROR "Treat compiler warnings as errors" OFF)

# tf_warnings(<target>): the one set of warning flags every target compiles with.
function(tf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TILEFALL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tf_library(<name> LIBS <deps...>): one static library from every .cpp of the
# calling folder, so adding a source file needs no CMake edit. LIBS lists exactly
# the libraries the sources include (scripts/check-library-links.sh checks it).
# A folder without sources yet is an interface target that builds nothing.
function(tf_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tf_target_sources(sources)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  tf_warnings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# tf_test_suite(<folder> LIBS <deps...>): one GoogleTest program per tests/ folder.
function(tf_test_suite folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tf_tests_${folder})
  add_executable(${target} ${sources})
  tf_warnings(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tf_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "TILEFALL_ASSETS=${PROJECT_SOURCE_DIR}/assets;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60
    # Cases are named by their tables' name generators, not by a dump of their values.
    NO_PRETTY_VALUES)
endfunction()
