# What each kind of target is compiled with, and what the sanitizer build leaves out, so that a cold
# set-up and test run stays short on a two-core machine (README: build time).
#
#   apply_build_roles()   called once, after every folder is added.
#
# Debug information, in the build types that have it (RelWithDebInfo, Debug):
#   - code that ships (the deliverables and every library linked into them) keeps the build type's -g;
#   - everything else (test programs, test fixtures and probes, stand-ins, tools, fuzz replays) gets
#     line tables only (-g1): backtraces, sanitizer reports and debugger steps keep file and line,
#     at a fraction of the compile time (the tests' heavy templates made a third of it);
#   - benchmarks get none (-g0).
#   FULL_DEBUG_INFO=ON keeps the build type's -g everywhere, for debugging a test in a debugger.
# Optimisation: the test programs' own sources (mostly expanded assertion macros; what they exercise is
# in the libraries, which keep the build type's level) get TEST_OPTIMIZATION: -O1 in the release build,
# -O0 in the sanitizer build.
# Unity builds (TEST_UNITY_BUILD): the test programs listed in TestUnityGroups.cmake compile each group
# of their sources as one translation unit.
# In the sanitizer build (ENABLE_SANITIZERS):
#   - static libraries are built only when something that is built links them;
#   - the training and survey tools that no test runs are not built (they are in the release build).

include_guard(GLOBAL)
include(TargetGraph)
include(TestUnityGroups)

option(TEST_UNITY_BUILD "Compile the test programs' sources in the unity groups of TestUnityGroups.cmake" ON)
option(FULL_DEBUG_INFO "Full debug information in tests, tools and benchmarks too" OFF)
if(ENABLE_SANITIZERS)
  set(TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation of the test programs' own sources (empty: the build type's)")
else()
  set(TEST_OPTIMIZATION "-O1" CACHE STRING "Optimisation of the test programs' own sources (empty: the build type's)")
endif()

# Training, review and survey tools that no test runs: left out of the sanitizer build.
set(SANITIZER_BUILD_SKIPS
    mhw_model_tool gmm_model_tool          # math model training
    symbol_model_tool                      # symbol model training
    inkdoc_layout_model                    # document network training
    ink_formula_coverage ink_formula_layouts  # ink tools' formula lists
    inkshape_flowchart_pages inkshape_stadium_survey  # shape surveys
    make_corpus                            # fuzz seed corpus writer (run on the release build)
    tzar_build tee_request)                # rootlauncher's container builder and requester

# Marks a target as shipped (its link closure keeps full debug information).
function(mark_shipped target)
  set_property(TARGET ${target} PROPERTY PROJECT_BUILD_ROLE shipped)
endfunction()

# Marks a benchmark (no debug information).
function(mark_benchmark target)
  set_property(TARGET ${target} PROPERTY PROJECT_BUILD_ROLE benchmark)
endfunction()

# Marks a test program.
function(mark_test target)
  set_property(TARGET ${target} PROPERTY PROJECT_BUILD_ROLE test)
endfunction()

function(apply_build_roles)
  build_targets(${CMAKE_SOURCE_DIR} targets)

  # Everything linked into a shipped target, transitively.
  set(shipped)
  foreach(target IN LISTS targets)
    get_target_property(role ${target} PROJECT_BUILD_ROLE)
    if(role STREQUAL "shipped")
      list(APPEND shipped ${target})
    endif()
  endforeach()
  set(queue ${shipped})
  while(queue)
    list(POP_FRONT queue target)
    linked_build_targets(${target} linked)
    foreach(dep IN LISTS linked)
      if(NOT dep IN_LIST shipped)
        list(APPEND shipped ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(role ${target} PROJECT_BUILD_ROLE)
    if(NOT FULL_DEBUG_INFO AND NOT target IN_LIST shipped)
      if(role STREQUAL "benchmark")
        target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g0>)
      else()
        target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
      endif()
    endif()
    if(role STREQUAL "test" AND TEST_OPTIMIZATION)
      target_compile_options(${target} PRIVATE ${TEST_OPTIMIZATION})
    endif()
    if(role STREQUAL "test" AND TEST_UNITY_BUILD AND DEFINED UNITY_GROUPS_${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
      set(index 0)
      foreach(group IN LISTS UNITY_GROUPS_${target})
        math(EXPR index "${index} + 1")
        string(REPLACE ":" ";" group "${group}")
        foreach(source IN LISTS group)
          set_property(SOURCE ${CMAKE_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
                       PROPERTY UNITY_GROUP ${target}_${index})
        endforeach()
      endforeach()
    endif()
    if(NOT FULL_DEBUG_INFO AND target IN_LIST shipped)
      # Generated protobuf classes: nobody steps through them.
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\.pb\\.cc$")
          set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                       $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
        endif()
      endforeach()
    endif()
    if(ENABLE_SANITIZERS)
      # The sanitizer build checks our code; optimising the generated protobuf classes (the largest
      # translation unit) costs more compile time than their tests spend in them.
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\.pb\\.cc$")
          set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -O0)
        endif()
      endforeach()
    endif()
    if(ENABLE_SANITIZERS)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY" OR target IN_LIST SANITIZER_BUILD_SKIPS)
        set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
      endif()
    endif()
  endforeach()
endfunction()
