# Warnings and floating point for every compiler the code is built with. Prices and averages
# are reproduced bit for bit: no fused multiply-add, no fast-math.
if(MSVC)
  # /fp:precise, MSVC's default, contracts nothing unless /fp:contract is given.
  add_compile_options(/W4 /permissive- /utf-8 /Zc:__cplusplus /fp:precise)
  add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)
else()
  add_compile_options(-ffp-contract=off -Wall -Wextra -Wpedantic)
endif()
