# Most of a translation unit's compile time here goes to parsing the standard
# library (and, in the tests, GoogleTest) again and again: on a two-core
# machine that is half of a fresh build. The headers below are precompiled
# once per kind of target and every target of that kind reuses them. A
# precompiled header only serves compiles with the same code model, so there
# are three: one for the libraries (position-independent code), one for plain
# executables (position-independent executables) and one for the test
# programs (the same, with GoogleTest's own settings).
option(KELVO_PCH "Precompile the standard library and GoogleTest headers" ON)

set(KELVO_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <filesystem> <fstream> <functional> <iterator> <limits>
  <map> <memory> <optional> <set> <span> <sstream> <stdexcept> <string>
  <string_view> <unordered_map> <utility> <vector>)

if(KELVO_PCH)
  # A precompiled header fits only compiles that define the same macros; the
  # libraries that use glib are compiled with -pthread (and so _REENTRANT), so
  # every compile is.
  add_compile_options(-pthread)
  add_library(kelvo_pch_library OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp)
  target_precompile_headers(kelvo_pch_library PRIVATE ${KELVO_PCH_STD_HEADERS})
  set_target_properties(kelvo_pch_library PROPERTIES EXCLUDE_FROM_ALL ON)

  add_executable(kelvo_pch_program ${PROJECT_SOURCE_DIR}/cmake/pch/Main.cpp)
  target_precompile_headers(kelvo_pch_program PRIVATE ${KELVO_PCH_STD_HEADERS})
  set_target_properties(kelvo_pch_program PROPERTIES EXCLUDE_FROM_ALL ON)

  if(KELVO_TESTS)
    add_executable(kelvo_pch_test ${PROJECT_SOURCE_DIR}/cmake/pch/Main.cpp)
    target_link_libraries(kelvo_pch_test PRIVATE GTest::gtest)
    target_precompile_headers(kelvo_pch_test PRIVATE ${KELVO_PCH_STD_HEADERS} <gtest/gtest.h>)
    set_target_properties(kelvo_pch_test PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endif()

# Gives every C++ target of a folder and the folders below it the precompiled
# header of its kind. A target that links GoogleTest is a test program.
function(kelvo_precompile_headers_below dir)
  if(NOT KELVO_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    if(target MATCHES "^kelvo_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(reused OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    # A header precompiled with other settings does not fit: the targets that
    # hide their symbols, and those that set KELVO_NO_PCH because they are
    # compiled with options of their own, parse the headers themselves.
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(no_pch ${target} KELVO_NO_PCH)
    if(visibility OR no_pch)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(links MATCHES "GTest::" AND TARGET kelvo_pch_test)
        target_precompile_headers(${target} REUSE_FROM kelvo_pch_test)
      else()
        target_precompile_headers(${target} REUSE_FROM kelvo_pch_program)
      endif()
    else()
      target_precompile_headers(${target} REUSE_FROM kelvo_pch_library)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    kelvo_precompile_headers_below(${subdir})
  endforeach()
endfunction()
