// What the six Cursive stroke calculators share: the kind check, the primary contour, the
// hand-over of short segments to the dot calculator, the soft ends of segments that are not main
// pieces, and the state a main piece's own ends are built from.
#ifndef CALLIGRAPHY_ENGINE_CURSIVE_FRAME_H
#define CALLIGRAPHY_ENGINE_CURSIVE_FRAME_H

#include "cap_geometry.h"
#include "contour_record.h"

// One segment being outlined. L and R keep the sides as the primary contour returned them; the
// record's sides are what the ends have made of them so far.
struct CursivePiece {
  stStrokeSegmentCbe* segment;
  uint16_t width;
  stStrokeSegmentContourCbe* out;
  double w;
  stPointCbe L, R;
  const Point2us* S;  // the skeleton's control points

  stPointCbe& left() { return out->leftSide; }
  stPointCbe& right() { return out->rightSide; }
  int location() const { return segment->location; }
  double length() const { return segment->length; }

  // The cut fraction 2w / length, 0.5 from 1 on (and at 0 or below when nonPositiveToHalf). A
  // length below capgeo::kTiny gives no fraction (false): the caller takes its flat fallback.
  bool cutFraction(bool nonPositiveToHalf, double* t) const;
  // Both sides as they stand cut to [t, 1] (front) or [0, 1 - t] (back).
  void cutFront(double t);
  void cutBack(double t);
  void flatHead() { capgeo::setFlatHead(out); }
  void flatTail() { capgeo::setFlatTail(out); }
  int finish() { return capgeo::finishRecord(segment, out); }
};

enum class CursiveTurn { kTowardLeft, kTowardRight };

// Builds a main piece's own ends into piece.out and returns the calculator's result.
using CursiveMainEnds = int (*)(CursivePiece& piece);

// The common frame: -1 (nothing written) for another kind than `kind`; CalCursiveDian for a
// segment whose head is wider than half its length; soft ends turned as given without the
// main-piece bit; mainEnds with it.
int CbeCursiveFrame(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out,
                    uint8_t kind, CursiveTurn softHead, CursiveTurn softTail, CursiveMainEnds mainEnds);

// (S3.y - S0.y) / |S3 - S0|, the downward share of the skeleton's chord; false when the chord is
// shorter than capgeo::kTiny.
bool CbeCursiveSteepness(const CursivePiece& piece, double* s);

#endif  // CALLIGRAPHY_ENGINE_CURSIVE_FRAME_H
