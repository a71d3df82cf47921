# SPDX-FileCopyrightText: 2026 The Vapomir developers
# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it makes the package: the compilers' .comment
# and .note sections go from every ELF file, as Debian's own packaging strips them
# (the build id, in .note.gnu.build-id, stays).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_STRIP_PROGRAM}" --remove-section=.comment --remove-section=.note "${file}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
