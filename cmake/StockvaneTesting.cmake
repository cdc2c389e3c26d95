# sv_add_test(<name> LABEL <unit|ui|integration> SOURCES ... LIBS ...)
# One GoogleTest executable, each of its cases registered with CTest under the given label.
# The target unit_tests builds every executable labelled unit (the sanitizer build needs no
# more).
include(GoogleTest)
find_package(GTest REQUIRED)
add_custom_target(unit_tests)

function(sv_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} sv_test_support GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE SV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(T_LABEL STREQUAL "unit")
    add_dependencies(unit_tests ${name})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()
