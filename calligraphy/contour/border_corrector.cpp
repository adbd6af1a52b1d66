// The border repair driver and the joining of the two sides; for strokes beyond the engine pool, the
// traced outline of the region the joined border fills.
#include "border_corrector.h"

#include <vector>

#include "border_segmentation.h"
#include "calligraphy/contour/polyline_intersection.h"
#include "region_outline.h"

namespace {

// Side 1, then side 2 from its second point on, loops at virtual points cut, consecutive repeats
// removed; the result is recorded as the whole border.
void joinSides(Border* border, Outpoint* out, MyArray<ssTagPOINTf>& points, MyArray<int>& flags, int* count) {
  for (int i = 0; i < border->side1Count; ++i) {
    points[unsigned(*count)] = border->side1Points.data[i];
    flags[unsigned(*count)] = border->side1Flags.data[i];
    ++*count;
  }
  for (int i = 1; i < border->side2Count; ++i) {
    points[unsigned(*count)] = border->side2Points.data[i];
    flags[unsigned(*count)] = border->side2Flags.data[i];
    ++*count;
  }
  deleteLoopContainingVirtual(points, count, flags);
  int kept = 0;
  for (int i = 0; i < *count; ++i)
    if (kept == 0 || !pointsEqual(points.data[i], points.data[kept - 1])) points.data[kept++] = points.data[i];
  *count = kept;
  EnsureArrayRoom(out->wholeBorder, unsigned(kept));
  for (int i = 0; i < kept; ++i) out->wholeBorder.data[i] = points.data[i];
  out->wholeBorderCount = kept;
}

// Clears the repair's counts and gives points and flags room for the joined sides and what cutting
// them adds; false when there is nothing to repair (the sweep never leaves both sides empty, but a
// caller might).
bool startRepair(const Border* border, Outpoint* out, MyArray<ssTagPOINTf>& points, MyArray<int>& flags) {
  out->wholeBorderCount = 0;
  out->innerSegmentCount = 0;
  out->repairedBorderCount = 0;
  if (border->side1Count <= 0 && border->side2Count <= 0) return false;
  const unsigned room = 8u * unsigned(border->side1Count + border->side2Count + 2);
  EnsureArrayRoom(points, room);
  EnsureArrayRoom(flags, room);
  return true;
}

}  // namespace

void CBorderCorrector::FixBorder(Border* border, Outpoint* out) {
  MyArray<ssTagPOINTf> points;
  MyArray<int> flags;
  if (!startRepair(border, out, points, flags)) return;
  int count = 0;
  GetWholeBorder(border, out, points, flags, &count);
  RemoveWholeBorderInnerSegments(points, &count, out);
}

void CBorderCorrector::GetWholeBorder(Border* border, Outpoint* out, MyArray<ssTagPOINTf>& points,
                                     MyArray<int>& flags, int* count) {
  joinSides(border, out, points, flags, count);
  BreakBorderIntoMonotonePieces(points, count);
}

void CBorderCorrector::TraceBorderRegion(Border* border, Outpoint* out, float fitError) {
  out->crossPointCount = 0;
  out->loopPointCount = 0;
  out->loopCount = 0;
  out->breakIndexCount = 0;
  MyArray<ssTagPOINTf> points;
  MyArray<int> flags;
  if (!startRepair(border, out, points, flags)) return;
  int count = 0;
  joinSides(border, out, points, flags, &count);
  TraceWholeBorder(out, fitError);
}

void CBorderCorrector::TraceWholeBorder(Outpoint* out, float fitError) {
  const float cell = RegionCellSize(out->wholeBorder.data, out->wholeBorderCount, fitError);
  out->loopCount =
      TraceFilledRegion(out->wholeBorder.data, out->wholeBorderCount, cell, out->loopPoints, &out->loopPointCount);
  out->breakIndexCount = BreakTracedLoops(out->loopPoints, out->loopPointCount, out->breakIndices);
}

void CBorderCorrector::RemoveWholeBorderInnerSegments(MyArray<ssTagPOINTf>& points, int* count, Outpoint* out) {
  EnsureArrayRoom(out->innerSegments, unsigned(*count));
  CalInnerSegments(out->innerSegments, &out->innerSegmentCount, points.data, *count);
  RemoveInnerSegments(points, count, out->innerSegments, out->innerSegmentCount, out->crossPoints,
                      &out->crossPointCount);
  EnsureArrayRoom(out->repairedBorder, unsigned(*count));
  for (int i = 0; i < *count; ++i) out->repairedBorder.data[i] = points.data[i];
  out->repairedBorderCount = *count;
}

void CBorderCorrector::RemoveSelfIntersectSegments(Border* border, Outpoint* out) {
  out->selfCrossCount = 0;
  struct Side {
    MyArray<ssTagPOINTf>* points;
    int* count;
    MyArray<int>* flags;
  } sides[2] = {{&border->side1Points, &border->side1Count, &border->side1Flags},
                {&border->side2Points, &border->side2Count, &border->side2Flags}};
  std::vector<Line_Intersection_Point> lists[2];
  for (int s = 0; s < 2; ++s) {
    const int n = *sides[s].count;
    // Room for two crossings a point, as the pool list had; a side that crosses itself more often
    // is searched again with the room it needs.
    lists[s].resize(static_cast<size_t>(2 * (n > 0 ? n : 0)));
    int stored = 0;
    const int found =
        getLineSelfIntersectPoint(sides[s].points->data, n, lists[s].data(), &stored, int(lists[s].size()));
    if (found > stored) {
      lists[s].resize(static_cast<size_t>(found));
      getLineSelfIntersectPoint(sides[s].points->data, n, lists[s].data(), &stored, found);
    }
    lists[s].resize(static_cast<size_t>(stored));
  }
  EnsureArrayRoom(out->selfCrossPoints, unsigned(lists[0].size() + lists[1].size()));
  for (int s = 0; s < 2; ++s)
    for (const Line_Intersection_Point& c : lists[s])
      out->selfCrossPoints.data[out->selfCrossCount++] =
          get_Self_Cross_Point(sides[s].points->data, *sides[s].count, c.segment1, c.segment2);
  for (int s = 0; s < 2; ++s) deleteLoopContainingVirtual(*sides[s].points, sides[s].count, *sides[s].flags);
}

bool CBorderCorrector::IsSamePoint(ssTagPOINTf a, ssTagPOINTf b) { return a.x == b.x && a.y == b.y; }
