# STOCKVANE_SANITIZE builds every target with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/test --sanitize); any finding ends the program with an error. STOCKVANE_FUZZ
# (clang only) adds libFuzzer's coverage to the same and the targets in fuzz/ (scripts/fuzz),
# so that one build serves both. Either optimises lightly (-O1, line tables only): what the
# sanitizers report stays readable, and the build costs about half as much.
option(STOCKVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(STOCKVANE_FUZZ "Sanitize, and build the libFuzzer targets in fuzz/ (clang)" OFF)

if(STOCKVANE_SANITIZE OR STOCKVANE_FUZZ)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The store's row allocator frees with the size it allocated, which clang leaves off.
    add_compile_options(-gline-tables-only -fsized-deallocation)
  else()
    add_compile_options(-g1)
  endif()
endif()

if(STOCKVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "STOCKVANE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
