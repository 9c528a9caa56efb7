# How the test programs are compiled, for every target tests/ defines.
#
# A test file's own code is small, but each one parses GoogleTest and the engine's
# headers again: with clang, precompiling those once per test program (those built on
# gb_test_support) cuts the time to build a test file by about a third. Not with GCC:
# GCC 12 forgets that code reached through a precompiled header comes from the system
# headers, and at -O2 reports libstdc++'s false -Warray-bounds alarms in std::string,
# which -Werror turns into failures. GRAVBALL_PCH=OFF builds without (to check that every
# test file includes what it uses).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(gravball_pch_default ON)
else()
  set(gravball_pch_default OFF)
endif()
option(GRAVBALL_PCH "Precompile the headers the test files share (clang builds)" ${gravball_pch_default})

get_property(gravball_test_targets DIRECTORY ${CMAKE_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${gravball_test_targets})
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
    continue()
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(GRAVBALL_PCH AND type STREQUAL "EXECUTABLE" AND "gb_test_support" IN_LIST libraries)
    target_precompile_headers(${target} PRIVATE <algorithm> <cmath> <filesystem> <functional> <map> <memory>
                              <string> <vector> <gtest/gtest.h> [["engine/engine.h"]])
  endif()
  if(GRAVBALL_SANITIZE)
    # Instrumented still, but not optimised: the code under test (the engine and the
    # game) is, and that is where a test spends its time.
    target_compile_options(${target} PRIVATE -O0)
  endif()
endforeach()
