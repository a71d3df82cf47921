# SPDX-FileCopyrightText: 2026 The Vapomir developers
# SPDX-License-Identifier: MIT
# Adds the hardening part of Debian's package build flags to every target.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  return()
endif()

function(vapomir_buildflags name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

vapomir_buildflags(CPPFLAGS cppflags)
vapomir_buildflags(CXXFLAGS cxxflags)
vapomir_buildflags(LDFLAGS ldflags)

# The build type decides optimisation and debug information; path remapping would
# leave the build tree's debug information pointing nowhere.
list(FILTER cxxflags EXCLUDE REGEX "^-(O|g)|prefix-map=")
foreach(flag IN LISTS cppflags cxxflags ldflags)
  if(flag MATCHES "fast-math|^-Ofast|fp-contract|-ffinite-math|-funsafe-math|-fassociative-math")
    message(FATAL_ERROR "dpkg-buildflags gives ${flag}, which would change floating-point results")
  endif()
endforeach()

# _FORTIFY_SOURCE works only with optimisation (a Debug build has none).
foreach(flag IN LISTS cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_options(${cxxflags})
add_link_options(${ldflags})
list(JOIN cppflags " " shown)
list(JOIN cxxflags " " shown_cxx)
list(JOIN ldflags " " shown_ld)
message(STATUS "Debian's hardening flags: ${shown} ${shown_cxx} ${shown_ld}")
