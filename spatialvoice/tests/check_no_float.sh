#!/bin/sh
# Object-code check that a library computes with integers only: no x87 instruction and no SSE/AVX
# arithmetic, comparison, conversion or fused multiply-add on singles or doubles. Integer vector code is
# allowed (it uses the same registers), and so are the moves, logic and shuffles that merely carry bits
# (movaps, xorps, shufps). Also insists that the library's integer vector kernels are there, so that the
# check never passes on the wrong file.
#   check_no_float.sh <objdump> <library> <listing>
set -eu
objdump=$1 library=$2 listing=$3
"$objdump" -d --no-show-raw-insn "$library" > "$listing"
grep -q 'pmaddwd' "$listing" || { echo "no integer vector kernels in $library"; exit 1; }
tab=$(printf '\t')
fp="f[a-z0-9]*|v?(add|sub|mul|div|sqrt|rsqrt|rcp|max|min|round|hadd|hsub|addsub|dp|cmp[a-z]*)(ps|pd|ss|sd)"
fp="$fp|v?cvt[a-z0-9]*|v?u?comis[sd]|vfn?m(add|sub)[a-z0-9]*"
if grep -E "${tab}(${fp})( |\$)|%st" "$listing"; then
  echo "floating-point instructions in $library"
  exit 1
fi
