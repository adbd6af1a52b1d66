// The outline of one segment in a style: the style table maps (style id, stroke kind) to the
// calculator that draws it, every pair without a row falls back to CalDefaultStyle, and the
// dispatcher writes the calculator's record out in drawing order.
#ifndef CALLIGRAPHY_ENGINE_CONTOUR_DISPATCH_H
#define CALLIGRAPHY_ENGINE_CONTOUR_DISPATCH_H

#include <cstddef>
#include <cstdint>

#include "contour_record.h"

struct stCalContourEntryCbe {
  uint16_t styleId;
  uint16_t kind;  // E_StrokeKind
  CalContourFn calculator;
};

// The 129 rows, grouped by style id; no (style id, kind) pair occurs twice, so the order changes
// no lookup.
extern const stCalContourEntryCbe g_CalContourTable[];
extern const size_t g_CalContourTableSize;

// The most cubics one segment's outline can have: 8 head, 8 tail and the two sides.
constexpr int kCbMaxSegmentCubics = 2 * kCbMaxCapCubics + 2;

// Draws segment in style styleId and writes its cubics (8 u16 values each, no markers) to out,
// which holds kCbMaxSegmentCubics cubics: the head cubics, the left side, the tail cubics, the
// right side backwards; *outCount receives their number. Returns 0, or 1 when the calculator
// made a cap of more than 8 cubics (out and *outCount then untouched).
int CalContour(stStrokeSegmentCbe* segment, uint16_t width, uint16_t* out, uint16_t* outCount,
               uint16_t styleId);
// CalContour over another table (the seam through which tests hand in their own calculators).
int CbeCalContourWithTable(const stCalContourEntryCbe* table, size_t rows,
                           stStrokeSegmentCbe* segment, uint16_t width, uint16_t* out,
                           uint16_t* outCount, uint16_t styleId);

#endif  // CALLIGRAPHY_ENGINE_CONTOUR_DISPATCH_H
