// The engine's main call: handwriting in, a calligraphic outline list in the current style out.
// Order: dot test, little-word scaling, preprocessing, the QingBi, slant and cursive transforms,
// segmentation and analysis, the width variation, one outline per segment, the joints, the outer
// outline, and the scaling undone. All scratch comes from the pool, four blocks a call, and goes
// back on every path.
#ifndef CALLIGRAPHY_ENGINE_BEAUTIFY_H
#define CALLIGRAPHY_ENGINE_BEAUTIFY_H

#include <cstddef>
#include <cstdint>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/segment_joints.h"

// The room the caller's output buffer gives the beautify call (the Java layer's buffer).
constexpr size_t kCbResultBytes = 1048576;

// Beautifies pointCount pairs of points (modified in place when a little word or the reference
// size scales them) into out, which holds kCbResultBytes bytes; *outBytes receives the list's byte
// count. Returns 0; 1 no segment; 2 no engine block or no style database; 9 pool short; 15 more
// segments than the block holds, or an output that needs more than its room (out then holds the
// outlines that fitted whole and is ended); other codes passed on from the stages. On a failure
// the pool is as it was and out and *outBytes are untouched (the dot and mode 2 aside).
uint16_t CbBeautifyHwr(uint16_t* points, int pointCount, stGlobalRamCbe* block, uint16_t* out,
                       int* outBytes);
// The same with the output's room in bytes.
uint16_t CbeBeautifyHwrInto(uint16_t* points, int pointCount, stGlobalRamCbe* block, uint16_t* out,
                            int* outBytes, size_t capacityBytes);

// Appends one segment's entry (count cubics and (0xFFFF, 0)) at entries + *used, keeping room in
// the room u16 values for the markers of the segmentsAfter entries still to come; an entry that
// does not fit, or has no cubics, is left empty (its marker alone).
void CbeAppendSegmentOutline(uint16_t* entries, size_t* used, size_t room, const uint16_t* cubics,
                             int count, int segmentsAfter);

// The outline stage of the beautify call and the trajectory redraw: every segment's outline in
// style at width (an outline of more than 10 cubics is left empty), kept in a pool buffer of
// segmentOutlineBytes, and the walk that welds them with builder into out, ended by (0xFFFF,
// 0xFFFF); *written receives the values before the end marker. Returns 0, kCbListFull when out
// (capacityBytes) ran short, or kCbPoolExhausted with nothing written. The pool is as it was.
uint16_t CbeDrawSegmentOutlines(stStrokeSegmentCbe* segments, int segmentCount, uint16_t width,
                                uint16_t style, CbeJointBuilder builder, unsigned segmentOutlineBytes,
                                uint16_t* out, size_t capacityBytes, size_t* written);

// The CaoShu parameters and the slant after the distort level: 0 none, 1 less, 2 as stored, 3
// more, 4 the most; other levels as 2.
struct CbeDistortTuning {
  uint16_t p0, p1, p3;
  int slant;
};
CbeDistortTuning CbeTuneByDistortLevel(int level, uint16_t p0, uint16_t p1, uint16_t p3, int slant);

#endif  // CALLIGRAPHY_ENGINE_BEAUTIFY_H
