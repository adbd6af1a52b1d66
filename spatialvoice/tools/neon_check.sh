#!/bin/sh
# Cross-builds the voice effect's portable and NEON kernels with their tests for 64-bit or 32-bit ARM and
# runs the tests under qemu user emulation, so that the NEON forms are held to the portable code on a
# machine without ARM cores. Not part of the build or of CI: it needs the Debian cross compilers and
# qemu (apt-get install g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user) and a host build of
# spatialvoice for the generated tables.
#   spatialvoice/tools/neon_check.sh <aarch64|armhf> <host build dir> [gtest arguments...]
# e.g. spatialvoice/tools/neon_check.sh aarch64 build/dev-spatialvoice --gtest_filter='KernelLevels*'
set -eu
arch=$1
gen=$(cd "$2" && pwd)/spatialvoice
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)
gtest=/usr/src/googletest/googletest
out=${TMPDIR:-/tmp}/sv-neon-$arch
mkdir -p "$out"
case $arch in
  aarch64) cxx=aarch64-linux-gnu-g++; flags=""; qemu=qemu-aarch64; sysroot=/usr/aarch64-linux-gnu ;;
  armhf) cxx=arm-linux-gnueabihf-g++; flags="-march=armv7-a -mfpu=neon -mfloat-abi=hard"; qemu=qemu-arm
         sysroot=/usr/arm-linux-gnueabihf ;;
  *) echo "architecture must be aarch64 or armhf" >&2; exit 2 ;;
esac
cflags="-std=c++17 -O2 -ffp-contract=off -Wall -Wextra $flags -DSV_HAVE_NEON_KERNELS -I$src -I$gtest/include -I$gtest"
[ -f "$out/gtest-all.o" ] || $cxx $cflags -c "$gtest/src/gtest-all.cc" -o "$out/gtest-all.o"
[ -f "$out/gtest_main.o" ] || $cxx $cflags -c "$gtest/src/gtest_main.cc" -o "$out/gtest_main.o"
objs=""
# The library and the tests that need neither the shipped .so nor the audio host.
for f in "$src"/*.cpp "$src/simd/sv_kernels_neon.cpp" "$gen/vr2d_tables_data.cpp" "$gen/vr2d_responses_data.cpp" \
         "$src/tests/sv_test_util.cpp" "$src/tests/render_reference.cpp" "$src/tests/simd_test.cpp" \
         "$src/tests/transform_test.cpp" "$src/tests/kernels_test.cpp" "$src/tests/conv_test.cpp" \
         "$src/tests/limiter_test.cpp" "$src/tests/mixer_test.cpp" "$src/tests/renderer_test.cpp"; do
  o="$out/$(basename "$f" .cpp).o"
  $cxx $cflags -c "$f" -o "$o"
  objs="$objs $o"
done
$cxx -static -pthread $objs "$out/gtest-all.o" "$out/gtest_main.o" -o "$out/spatialvoice_neon_tests"
$qemu -L $sysroot "$out/spatialvoice_neon_tests" "$@"
