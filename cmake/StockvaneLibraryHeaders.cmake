# Every library has an include root of its own in the build tree that holds links to its
# folder's headers only, under the folder's path from the source root: sv_store's root holds
# store/packed.h, sv_analysis_ui's holds analysis/ui/averages_page.h. A target therefore sees
# the headers of the libraries it links and no others, and an include of a library that is
# not linked fails to compile instead of linking by luck.
#
#   sv_library_headers(TARGET BASE)   BASE: the folder the include paths start from
function(sv_library_headers target base)
  file(RELATIVE_PATH folder "${base}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/${folder}")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${root}/${folder}/${name}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
