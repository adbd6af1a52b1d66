#!/usr/bin/env bash
# Dumps of the character models' round on many hands and every pen density (math/model/README.md,
# "On many hands"): the range style, writers, handwriting fonts (those of font-train and the further
# training fonts of font-train-more) and real writers' characters, half
# of each training sample read again by a dense pen. Skips a dump that is already there, so a stopped
# run is resumed by running it again.
#   math/model/train/run_char_dumps.sh <mhw_model_tool> <scratch dir> [threads]
set -euo pipefail
T=${1:?mhw_model_tool}
D=${2:?scratch dir}
J=${3:-3}
mkdir -p "$D"
dump() {  # <out name> <split> <per class> <dense share>
  [ -s "$D/$1.bin" ] && { echo "$1: there"; return; }
  nice "$T" dump "$2" "$3" 1 "$D/$1.bin.part" "$J" --dense="$4" && mv "$D/$1.bin.part" "$D/$1.bin"
}
dump real-train real-train 2000 0.5
dump font-train font-train 2000 0.5
dump writer-train writer-train 2000 0.5
dump train train 1000 0.5
dump font-train-more font-train-more 1000 0.5
dump font-validation font-validation 200 0
dump real-validation real-validation 0 0
dump writer-validation writer-validation 200 0
dump font-validation-dense font-validation 100 1
