#!/usr/bin/env bash
# Rewrites the committed seed corpora of fuzz/corpus from the project's own tools:
#   fuzz/tools/make_corpus.sh BUILD_DIR
# BUILD_DIR is a configured and built tree (build/release): its make_corpus program writes the
# model, record, container, MAC-text and stroke seeds, its style database is copied (and once more
# with edits after it), ims_seeds.py writes a request of every kind and the dictionary of field tags
# (fuzz/ims_message.dict; needs Debian's python3-protobuf and protoc), and cjpeg
# (libjpeg-turbo-progs) compresses a small test picture at a few qualities for the JPEG seeds.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
cd "$(dirname "$0")/.."
corpus=$PWD/corpus
"$build/fuzz/make_corpus" "$corpus"
mkdir -p "$corpus/style_database" "$corpus/jpeg_quality"
cp "$build/out/assets/cbdb/DirOreze.pdb" "$corpus/style_database/style-db"
/usr/bin/python3 tools/ims_seeds.py ../imsbridge/schema/imsCommonStruc.proto \
    "$build/fuzz/generated/ims_message_types.inc" "$corpus/ims_message" ims_message.dict

# A 24 x 16 colour gradient with a dark bar, as a binary PPM and its grey version as a PGM.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The style database followed by the edits a user makes: two styles added from style 25's
# parameters with one changed, a parameter of the working record set, styles selected and read
# back, one removed (operation bytes as fuzz/targets/style_database.cpp reads them).
python3 - "$corpus/style_database" <<'PY'
import struct, sys
db = open(sys.argv[1] + '/style-db', 'rb').read()
params = list(struct.unpack_from('<8H', db, 6 + 25 * 16))
ops = b''.join([
    b'\x00' + struct.pack('<8H', *params),
    b'\x00' + struct.pack('<8H', *([params[0] + 2] + params[1:])),
    b'\x02' + struct.pack('<BH', 3, params[3] + 5),
    b'\x04' + struct.pack('<h', 25), b'\x03' + struct.pack('<hB', 25, 7), b'\x05' + struct.pack('<h', 18),
    b'\x01' + struct.pack('<h', 26), b'\x04' + struct.pack('<h', 27),
])
open(sys.argv[1] + '/style-db-edits', 'wb').write(db + ops)
PY

python3 - "$work" <<'PY'
import sys
w, h = 24, 16
rgb = bytearray()
for y in range(h):
    for x in range(w):
        dark = 8 <= x < 12
        rgb += bytes((20 if dark else 10 * x, 20 if dark else 15 * y, 128))
open(sys.argv[1] + '/picture.ppm', 'wb').write(b'P6\n%d %d\n255\n' % (w, h) + rgb)
grey = bytes((r * 299 + g * 587 + b * 114) // 1000 for r, g, b in zip(rgb[0::3], rgb[1::3], rgb[2::3]))
open(sys.argv[1] + '/picture.pgm', 'wb').write(b'P5\n%d %d\n255\n' % (w, h) + grey)
PY
cjpeg -quality 75 -baseline "$work/picture.ppm" > "$corpus/jpeg_quality/colour-q75.jpg"
cjpeg -quality 95 -baseline -optimize "$work/picture.ppm" > "$corpus/jpeg_quality/colour-q95-optimized.jpg"
cjpeg -quality 5 "$work/picture.ppm" > "$corpus/jpeg_quality/colour-q5-16bit-tables.jpg"
cjpeg -quality 50 -baseline -restart 1 "$work/picture.pgm" > "$corpus/jpeg_quality/grey-q50-restarts.jpg"
echo "seed corpora written to $corpus"
