# Flags shared by every target. Floating point must evaluate exactly as written on every target, so
# no fast-math and no FMA contraction.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Depend mode: the cache key comes from the dependency file the compiler writes anyway (-MD), so a
  # miss (every object of a cold cache) does not run the preprocessor a second time.
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_DEPEND=true ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=true ${CCACHE_PROGRAM})
endif()

add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra)
# __FILE__ names sources relative to the tree (log tags use it), whatever the checkout path.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Debug information stays (backtraces, sanitizer reports, a debugger read it as it is), but compressed:
# every shape test and benchmark links the geometry library with its full information, and uncompressed
# the release, sanitizer and fuzz builds together need about 6 GB, more than a build machine has free at
# times. Compressing shrinks the release build from 2.4 GB to 1.0 GB for about 2 % more build time.
option(COMPRESS_DEBUG_INFO "Compress the debug sections of objects and linked programs (-gz)" ON)
if(COMPRESS_DEBUG_INFO)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -gz)
  set(CMAKE_REQUIRED_LINK_OPTIONS -gz)
  check_cxx_source_compiles("int main() { return 0; }" HAVE_COMPRESSED_DEBUG_INFO)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(HAVE_COMPRESSED_DEBUG_INFO)
    add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-gz>)
    add_link_options($<$<CONFIG:RelWithDebInfo,Debug>:-gz>)
  endif()
endif()

if(ENABLE_SANITIZERS)
  # A float-to-int conversion out of the target's range (NaN, infinity, a far coordinate) is undefined
  # and not in the compiler's default undefined set: it is checked everywhere, and stops the tests.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # A JVM (or any program that did not link the runtime) must preload it before loading our libraries.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  # The runtime looks up the real __cxa_throw when it starts; in a JVM libstdc++ only comes later (with
  # libjvm), and the first C++ exception thrown inside a native would stop the process. Preloading
  # libstdc++ beside the runtime makes it known from the start.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
                  OUTPUT_VARIABLE CXX_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

if(FUZZ_ENGINE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FUZZ_ENGINE needs clang (the fuzz preset sets it; see fuzz/README.md)")
  endif()
  # Coverage feedback in everything the targets call; only the targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Everything that ships lands in one place, with its exact file name.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)
