# Helpers with which a component declares its deliverable, its tests and its benchmarks in a few lines.
#
#   add_deliverable_library(<target> OUTPUT_NAME <name> SOURCES ... [LIBS ...])
#       A shared library that ships: out/lib/lib<name>.so, every symbol resolved at link time.
#   add_deliverable_program(<target> SOURCES ... [LIBS ...] [STATIC])
#       A program that ships: out/bin/<target>.
#   add_component_gtest(<target> SOURCES ... [LIBS ...] [LABELS ...] [INTERNAL_HEADERS <dir> ...])
#       A GoogleTest executable, its tests discovered by ctest. INTERNAL_HEADERS names the source
#       folders whose internal headers (those kept out of the libraries' include/ folders) the tests
#       read.
#   add_java_tests(<name> SOURCES <java files> TESTS <test classes> [NATIVE <targets>]
#                  [ENVIRONMENT VAR=value ...] [LABELS ...])
#       Compiles the Java sources (with JUnit and the shared Java test helpers) into a jar and runs each
#       test class as a ctest under -Xcheck:jni with java.library.path at out/lib.
#   add_component_benchmark(<target> SOURCES ... [LIBS ...])
#       A Google Benchmark program, built with the rest and run by hand (never by ctest).

include_guard(GLOBAL)
include(BuildRoles)

if(BUILD_TESTING)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
  find_package(Java 1.8 REQUIRED COMPONENTS Runtime Development)
  include(UseJava)
  set(JUNIT_JARS /usr/share/java/junit4.jar /usr/share/java/hamcrest.jar)
  foreach(jar IN LISTS JUNIT_JARS)
    if(NOT EXISTS ${jar})
      message(FATAL_ERROR "${jar} is missing: install junit4")
    endif()
  endforeach()
endif()
# Only the headers and the JVM library: without components FindJNI also wants AWT, which the headless
# JDK does not have.
find_package(JNI REQUIRED COMPONENTS JVM)

function(add_deliverable_library target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  mark_shipped(${target})
endfunction()

function(add_deliverable_program target)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(ARG_STATIC AND NOT ENABLE_SANITIZERS)
    # The sanitizer runtimes cannot be linked statically into a program; that build links dynamically.
    target_link_options(${target} PRIVATE -static)
  endif()
  mark_shipped(${target})
endfunction()

function(add_component_gtest target)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;INTERNAL_HEADERS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${ARG_INTERNAL_HEADERS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  mark_test(${target})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600)
endfunction()

function(add_java_tests name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;TESTS;NATIVE;ENVIRONMENT;LABELS" ${ARGN})
  # javac's own JVM runs for seconds: the quick compiler and one GC thread take half its CPU time.
  set(CMAKE_JAVA_COMPILE_FLAGS -source 8 -target 8 -Xlint:-options -encoding UTF-8
      -J-XX:TieredStopAtLevel=1 -J-XX:+UseSerialGC)
  add_jar(${name} SOURCES ${ARG_SOURCES} ${JAVA_TEST_SUPPORT_SOURCES}
          INCLUDE_JARS ${JUNIT_JARS}
          OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
  get_target_property(jar ${name} JAR_FILE)
  add_dependencies(${name} testegl ${ARG_NATIVE})
  list(JOIN JUNIT_JARS ":" junit_cp)
  set(env ${ARG_ENVIRONMENT})
  if(ENABLE_SANITIZERS)
    # The JVM uses SIGSEGV itself and keeps memory until exit by design.
    list(APPEND env LD_PRELOAD=${ASAN_RUNTIME}:${CXX_RUNTIME} ASAN_OPTIONS=handle_segv=0:detect_leaks=0
                    UBSAN_OPTIONS=print_stacktrace=1)
  endif()
  foreach(test_class IN LISTS ARG_TESTS)
    # Each test class gets its own log capture file (see testsupport.LogCapture).
    set(test_env ${env} PLATFORM_LOG_CAPTURE=${CMAKE_CURRENT_BINARY_DIR}/${name}.${test_class}.log)
    add_test(NAME ${name}.${test_class}
             COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni
                     -Djava.library.path=${CMAKE_LIBRARY_OUTPUT_DIRECTORY}
                     -cp ${jar}:${junit_cp} org.junit.runner.JUnitCore ${test_class}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # -Xcheck:jni only warns; a JNI misuse is a failure here.
    set_tests_properties(${name}.${test_class} PROPERTIES
                         ENVIRONMENT "${test_env}" LABELS "java;${ARG_LABELS}" TIMEOUT 600
                         FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|runtime error:")
  endforeach()
endfunction()

function(add_component_benchmark target)
  if(NOT BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark CONFIG REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  mark_benchmark(${target})
endfunction()
