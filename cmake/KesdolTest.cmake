# kesdol_add_test(NAME SOURCES... LIBRARIES...): one GoogleTest executable, each case a CTest test.
# Every test may run the kesdol binary, so the binary is built first and its path handed in. A
# build without tests (BUILD_TESTING off, as in the release preset) leaves them out. A case of a
# parameterised test is named by its suite's name generator alone, not by its parameter's bytes.
function(kesdol_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} kesdol_testing GTest::gtest_main)
  add_dependencies(${name} kesdol)
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endfunction()
