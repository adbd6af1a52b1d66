# Keeps each library's interface to its include/ folder: check_include_exports() stops the
# configuration when a library of the build makes a folder of the project's source or build tree
# other than one named include PUBLIC or INTERFACE. A source folder made public turns every header
# beside the sources into an interface that other code may come to rely on.
#
#   check_include_exports([DIRECTORY <dir>])
#       Reads INTERFACE_INCLUDE_DIRECTORIES of every library defined under <dir> (the top of the build
#       by default). Folders outside the source and build trees (the system's, the JDK's) are the
#       platform's and are not checked; $<BUILD_INTERFACE:...> counts as the folder it names and
#       $<INSTALL_INTERFACE:...> is left out. Any other generator expression is refused, since what
#       it exports cannot be told at configure time.

include_guard(GLOBAL)
include(TargetGraph)

# Whether <path> is <root> or lies below it.
function(_include_exports_below path root out)
  cmake_path(IS_PREFIX root "${path}" NORMALIZE below)
  set(${out} ${below} PARENT_SCOPE)
endfunction()

function(check_include_exports)
  cmake_parse_arguments(ARG "" "DIRECTORY" "" ${ARGN})
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY ${CMAKE_SOURCE_DIR})
  endif()
  build_targets(${ARG_DIRECTORY} targets)
  set(offences "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT folders)
      continue()
    endif()
    foreach(folder IN LISTS folders)
      if(folder MATCHES "^\\$<INSTALL_INTERFACE:")
        continue()
      endif()
      if(folder MATCHES "^\\$<BUILD_INTERFACE:(.*)>$")
        set(folder ${CMAKE_MATCH_1})
      endif()
      if(folder MATCHES "\\$<")
        list(APPEND offences "  ${target}: ${folder} (a generator expression)")
        continue()
      endif()
      cmake_path(NORMAL_PATH folder OUTPUT_VARIABLE normal)
      string(REGEX REPLACE "/+$" "" normal "${normal}")
      _include_exports_below("${normal}" "${CMAKE_SOURCE_DIR}" in_sources)
      _include_exports_below("${normal}" "${CMAKE_BINARY_DIR}" in_build)
      if(NOT (in_sources OR in_build))
        continue()
      endif()
      cmake_path(GET normal FILENAME name)
      if(NOT name STREQUAL "include")
        list(APPEND offences "  ${target}: ${normal}")
      endif()
    endforeach()
  endforeach()

  if(offences)
    list(JOIN offences "\n" report)
    message(FATAL_ERROR "Libraries that make a folder other than an include/ folder PUBLIC or INTERFACE:\n"
                        "${report}\n"
                        "Move the headers that other targets use into the library's include/ folder and "
                        "make the source folder PRIVATE.")
  endif()
endfunction()
