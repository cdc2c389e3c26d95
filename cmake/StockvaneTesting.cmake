# sv_add_test(<name> LABEL <unit|ui|integration> SOURCES ... [LIBS ...] [RUNS <target>...]
#             [WIDGETS])
# One GoogleTest executable in build/tests/, each of its cases registered with CTest under the
# label when ctest runs (a build never runs a test program). WIDGETS makes a widget test,
# whose main is an offscreen application over temporary settings and folders. RUNS names the
# programs its cases start, built before it. Every test links the shared fixtures of
# tests/support and knows where the build's programs and the checkout's files are.
# The target unit_tests builds every executable labelled unit (the sanitizer build needs no
# more).
include(GoogleTest)
find_package(GTest REQUIRED)
add_custom_target(unit_tests)

# Qt's test library defines each test folder's own source and build paths for QFINDTESTDATA,
# which no test here uses; the paths would differ from folder to folder and keep one
# precompiled header from serving every widget test.
get_target_property(sv_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER sv_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS
                      "${sv_qt_test_definitions}")

# Where tests find the build's programs and the checkout's files. The same definitions for
# every test and the support libraries: a precompiled header serves only compilations whose
# definitions match its own.
function(sv_test_locations target)
  target_compile_definitions(${target} PRIVATE
    SV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    SV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SV_HELP_SOURCE="${PROJECT_SOURCE_DIR}/help"
    SV_YAHOO_DATA="${PROJECT_SOURCE_DIR}/tests/data/yahoo")
endfunction()

function(sv_add_test name)
  cmake_parse_arguments(T "WIDGETS" "LABEL" "SOURCES;LIBS;RUNS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  sv_test_locations(${name})
  # The precompiled headers of tests/support: GoogleTest, and for widget tests Qt's too.
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE ${T_LIBS} sv_ui_test_support)
    target_precompile_headers(${name} REUSE_FROM sv_ui_test_support)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} sv_test_support GTest::gtest_main)
    target_precompile_headers(${name} REUSE_FROM sv_test_support)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_RUNS)
    add_dependencies(${name} ${T_RUNS})
  endif()
  if(T_LABEL STREQUAL "unit")
    add_dependencies(unit_tests ${name})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
