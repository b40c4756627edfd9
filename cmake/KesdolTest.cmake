# kesdol_add_test(NAME SOURCES... [POSIX_SOURCES...] [WINDOWS_SOURCES...] LIBRARIES...): one
# GoogleTest executable,
# each case a CTest test. Every test may run the kesdol binary, so the binary is built first and
# its path handed in. A build without tests (BUILD_TESTING off, as in the release preset) leaves
# them out. A case of a parameterised test is named by its suite's name generator alone, not by
# its parameter's bytes. POSIX_SOURCES hold the cases that only POSIX can show (links, FIFOs,
# signals, terminals); the Windows build, whose tests run under Wine, leaves them out, and builds
# WINDOWS_SOURCES instead.
function(kesdol_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;LIBRARIES")
  if(WIN32)
    list(APPEND ARG_SOURCES ${ARG_WINDOWS_SOURCES})
  else()
    list(APPEND ARG_SOURCES ${ARG_POSIX_SOURCES})
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} kesdol_testing GTest::gtest_main)
  add_dependencies(${name} kesdol)
  if(WIN32)
    # Under Wine, made again once when Wine fails to start the program.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/cmake/wine-gtest.sh)
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()
