#!/usr/bin/env bash
# Dumps of the symbol GMM's round on many hands and every pen density (math/model/README.md, "On many
# hands"): formulas of the range style, writers, handwriting fonts and real hands, some read again by
# a dense pen. Three dumps at a time; a dump already there is skipped, so a stopped run is resumed by
# running it again.
#   math/model/train/run_gmm_dumps.sh <gmm_model_tool> <library block> <dbn block> <scratch dir>
set -euo pipefail
T=${1:?gmm_model_tool}
L=${2:?library block}
N=${3:?dbn block}
D=${4:?scratch dir}
mkdir -p "$D"
dump() {  # <out name> <split> <first> <count>
  [ -s "$D/$1.bin" ] && { echo "$1: there"; return; }
  nice "$T" dump "$L" "$N" "$2" "$3" "$4" "$D/$1.bin.part" && mv "$D/$1.bin.part" "$D/$1.bin" && echo "$1 done"
}
dump train-r train 0 12500 & dump train-w train,writers 0 12500 & dump train-sw train,school,writers 0 12500 & wait
dump train-f train,fonts 0 12500 & dump train-sf train,school,fonts 0 12500 & dump train-sr train,school,real 0 12500 & wait
dump train-wd train,writers,dense 12500 12500 & dump train-sfd train,school,fonts,dense 12500 12500 &
dump train-srd train,school,real,dense 12500 12500 & wait
