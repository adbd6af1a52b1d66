# The build's own targets and their links, read from the configured directories: shared by the
# link-graph check (LinkGraph.cmake) and the build roles (BuildRoles.cmake).
#
#   build_targets(<dir> <out>)          every target defined in <dir> and the folders below it
#   linked_build_targets(<target> <out>) the build's targets that <target> links directly
#       (LINK_LIBRARIES, except for interface libraries, and INTERFACE_LINK_LIBRARIES); names inside
#       generator expressions such as $<LINK_ONLY:x> count, aliases count as the target they name,
#       imported targets, -l flags and paths are left out.

include_guard(GLOBAL)

function(build_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    build_targets(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(linked_build_targets target out)
  get_target_property(type ${target} TYPE)
  set(items "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND items ${direct})
    endif()
  endif()
  get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
  if(usage)
    list(APPEND items ${usage})
  endif()
  set(found "")
  foreach(item IN LISTS items)
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" words "${item}")
    foreach(word IN LISTS words)
      if(NOT TARGET ${word})
        continue()
      endif()
      get_target_property(aliased ${word} ALIASED_TARGET)
      if(aliased)
        set(word ${aliased})
      endif()
      get_target_property(imported ${word} IMPORTED)
      if(NOT imported)
        list(APPEND found ${word})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
