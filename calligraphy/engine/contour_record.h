// The outline record that every style calculator fills for one segment, the calculator contract
// and the flags epilogue all calculators share. The record describes one closed outline: the head
// cubics, the left side, the tail cubics, then the right side run backwards.
#ifndef CALLIGRAPHY_ENGINE_CONTOUR_RECORD_H
#define CALLIGRAPHY_ENGINE_CONTOUR_RECORD_H

#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "calligraphy/engine/stroke_segment.h"

constexpr int kCbMaxCapCubics = 8;

struct stStrokeSegmentContourCbe {
  stPointCbe headCubics[kCbMaxCapCubics];  // from the right side's start round to the left's
  stPointCbe tailCubics[kCbMaxCapCubics];  // from the left side's end round to the right's
  stPointCbe leftSide;                     // stored from the segment's start to its end
  stPointCbe rightSide;                    // likewise; emitted backwards
  uint16_t headCount;
  uint16_t tailCount;
};

// A calculator fills a zeroed record for the segment drawn with width (hundredths of the pixel
// density), writes its cap counts into the segment's flags and returns headCount + tailCount + 2,
// or -1 when the segment's kind is not one it draws (record untouched).
using CalContourFn = int (*)(stStrokeSegmentCbe* segment, uint16_t width,
                             stStrokeSegmentContourCbe* out);

// Bits 12-15 of a segment's flags: its head count, which tells the joints where the left side
// lies in the emitted outline; bits 8-11: its tail count; bits 0-7 belong to segmentation.
inline void CbeStoreCapCounts(stStrokeSegmentCbe* segment, const stStrokeSegmentContourCbe* out) {
  segment->flags = static_cast<uint16_t>((segment->flags & 0x00FF) |
                                         ((out->headCount & 0xF) << 12) |
                                         ((out->tailCount & 0xF) << 8));
}
inline int CbeHeadCountOf(const stStrokeSegmentCbe* segment) { return segment->flags >> 12; }

// The pen width in pixels that a calculator draws with: width x 0.01 x the pixel density.
double CbeWidthInPixels(uint16_t width);

#endif  // CALLIGRAPHY_ENGINE_CONTOUR_RECORD_H
