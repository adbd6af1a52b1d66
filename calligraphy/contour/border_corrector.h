// Border repair after the brush sweep: joins the two sides into one closed whole border, cuts
// small loops at virtual corners, removes repeated points, cuts the border into y-monotone pieces
// at its crossings and removes the pieces that lie inside the stroke, leaving the true outline.
// The corrector holds no state; one shared instance serves every contour creator.
#ifndef CALLIGRAPHY_CONTOUR_BORDER_CORRECTOR_H
#define CALLIGRAPHY_CONTOUR_BORDER_CORRECTOR_H

#include "calligraphy/contour/contour_records.h"

class CBorderCorrector {
 public:
  // Fills wholeBorder, innerSegments, crossPoints and repairedBorder of out. A border with no
  // point on either side leaves every count 0.
  void FixBorder(Border* border, Outpoint* out);
  // Joins side 1 with side 2 from its second point on, cuts loops at virtual points, removes
  // consecutive repeats, records the whole border and cuts it into pieces.
  void GetWholeBorder(Border* border, Outpoint* out, MyArray<ssTagPOINTf>& points, MyArray<int>& flags, int* count);
  // The repair for strokes too long for the engine pool: joins the sides and cuts loops at virtual
  // points as GetWholeBorder does (recording wholeBorder), then traces the outline of the region
  // the whole border fills on cells of RegionCellSize (fitError) into out's loopPoints,
  // loopPointCount and loopCount, with break indices from BreakTracedLoops. innerSegments,
  // crossPoints and repairedBorder stay empty: the border is not cut into pieces.
  void TraceBorderRegion(Border* border, Outpoint* out, float fitError);
  // Traces the region out's wholeBorder fills, as TraceBorderRegion does, into loopPoints,
  // loopPointCount and loopCount with break indices from BreakTracedLoops; the other records stay.
  void TraceWholeBorder(Outpoint* out, float fitError);
  // Finds and removes the inner pieces; what is left becomes the repaired border.
  void RemoveWholeBorderInnerSegments(MyArray<ssTagPOINTf>& points, int* count, Outpoint* out);
  // Records the self-crossing points of each side, then cuts each side's loops at virtual points.
  void RemoveSelfIntersectSegments(Border* border, Outpoint* out);
  // True when both coordinates are exactly equal.
  bool IsSamePoint(ssTagPOINTf a, ssTagPOINTf b);
};

#endif  // CALLIGRAPHY_CONTOUR_BORDER_CORRECTOR_H
