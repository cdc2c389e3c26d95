# The outside libraries, each found through its CMake package first and pkg-config second,
# so that the same lists build on Debian, with vcpkg or MSVC, and in the MinGW cross tree.
# Every one ends as one target: ZLIB::ZLIB, SQLite::SQLite3, Sodium::Sodium, CLI11::CLI11.
find_package(Threads REQUIRED)
find_package(PkgConfig QUIET)

# Makes `target` from the pkg-config module `module` when the CMake package left it undefined.
function(sv_target_from_pkg_config target module)
  if(TARGET ${target})
    return()
  endif()
  string(MAKE_C_IDENTIFIER "SV_PC_${module}" prefix)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  endif()
  if(TARGET PkgConfig::${prefix})
    add_library(${target} ALIAS PkgConfig::${prefix})
  endif()
endfunction()

find_package(ZLIB QUIET)
sv_target_from_pkg_config(ZLIB::ZLIB zlib)
if(NOT TARGET ZLIB::ZLIB)
  message(FATAL_ERROR "zlib was found neither as a CMake package nor through pkg-config")
endif()

# CLI11 is headers only. A cross build takes the build machine's copy, through a folder of
# its own, so that no other header of the build machine is seen by the target's compiler.
find_package(CLI11 CONFIG QUIET)
if(NOT TARGET CLI11::CLI11 AND CMAKE_CROSSCOMPILING)
  find_path(SV_HOST_CLI11_INCLUDE CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH)
  if(SV_HOST_CLI11_INCLUDE)
    set(headers ${CMAKE_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${headers})
    file(CREATE_LINK ${SV_HOST_CLI11_INCLUDE}/CLI ${headers}/CLI SYMBOLIC)
    add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
    set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers})
  endif()
endif()
sv_target_from_pkg_config(CLI11::CLI11 CLI11)
if(NOT TARGET CLI11::CLI11)
  message(FATAL_ERROR "CLI11 was found neither as a CMake package nor through pkg-config")
endif()

# The price server's market and the stored password: not needed by the Qt-free build.
if(NOT STOCKVANE_QT_FREE_ONLY)
  find_package(SQLite3 QUIET)
  sv_target_from_pkg_config(SQLite::SQLite3 sqlite3)
  if(NOT TARGET SQLite::SQLite3)
    message(FATAL_ERROR "SQLite was found neither as a CMake package nor through pkg-config")
  endif()

  # libsodium ships no CMake package: pkg-config, else its header and library by name. Windows
  # protects the password with the system's own data protection instead.
  if(NOT WIN32)
    sv_target_from_pkg_config(Sodium::Sodium libsodium)
  endif()
  if(NOT WIN32 AND NOT TARGET Sodium::Sodium)
    find_path(SODIUM_INCLUDE_DIR sodium.h)
    find_library(SODIUM_LIBRARY NAMES sodium libsodium)
    if(NOT SODIUM_INCLUDE_DIR OR NOT SODIUM_LIBRARY)
      message(FATAL_ERROR "libsodium was found neither through pkg-config nor by name")
    endif()
    add_library(Sodium::Sodium UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Sodium::Sodium PROPERTIES IMPORTED_LOCATION ${SODIUM_LIBRARY}
                          INTERFACE_INCLUDE_DIRECTORIES ${SODIUM_INCLUDE_DIR})
  endif()
endif()
