// The frame and the shared caps of the brush-style calculators.
#include "brush_caps.h"

#include <initializer_list>

#include "calligraphy/engine/bezier_curve.h"
#include "default_calculators.h"
#include "primary_contour.h"

namespace brushcaps {

// Builds a brush segment's outline from two side curves and a cap at each end. OpenSides or
// OpenDot must run first: they bind the frame to the segment and save the uncut sides, which later
// steps read as Lo and Ro. DrawEnds then picks cap steps by the segment's location, and Close
// stores the counts. Head caps run from the right side to the left and tail caps from the left to
// the right, so a cap that moves a side's end must also start or finish there.
double CutFraction(double w, double len) {
  const double r = 2.0 * w / len;
  // Written as a positive test so that 0 / 0 falls to 0.5 with the other degenerate ratios.
  return r > 0.0 && r < 1.0 ? r : 0.5;
}

// Removes the share r from the end of the side in place, treating its four points as eight values.
void CutBack(Point2us side[4], double r) {
  uint16_t* values = reinterpret_cast<uint16_t*>(side);
  ShortenBezierCurveAtBack(values, values, r);
}

void CutFront(Point2us side[4], double r) {
  uint16_t* values = reinterpret_cast<uint16_t*>(side);
  ShortenBezierCurveAtFront(values, values, r);
}

namespace {

void bind(Outline* o, stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  o->segment = segment;
  o->out = out;
  // L and R point into the result, so a cap that moves a side point changes the output directly.
  // P0 and P3 are copies, and changing them leaves the skeleton alone.
  o->L = out->leftSide.pt;
  o->R = out->rightSide.pt;
  o->P0 = segment->bezier.pt[0];
  o->P3 = segment->bezier.pt[3];
  o->w = CbeWidthInPixels(width);
  o->len = segment->length;
  o->r = CutFraction(o->w, o->len);
  out->headCount = 1;
  out->tailCount = 1;
}

// Must run before a cap step, because caps move the side ends but still need the original corners.
void keepFirstSides(Outline* o) {
  for (int k = 0; k < 4; ++k) {
    o->Lo[k] = o->L[k];
    o->Ro[k] = o->R[k];
  }
  // This is the full distance between the two sides at the start.
  o->hw = Dist(o->L[0], o->R[0]);
}

}  // namespace

// Returns false when twice the start width exceeds the segment's length, for example 24 against
// 20. The sides are filled in either case, so the caller can still draw something else from them.
bool OpenSides(Outline* o, stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  bind(o, segment, width, out);
  CalPrimaryContour(segment, o->w, &out->leftSide, &out->rightSide);
  keepFirstSides(o);
  return !(2.0 * o->hw > o->len);
}

void OpenDot(Outline* o, stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out,
             Point2us M[4]) {
  bind(o, segment, width, out);
  // A dot is drawn from its input points; a record without any falls back to its skeleton's
  // ends rather than reading before the list.
  Point2us s = o->P0, e = o->P3;
  if (segment->points != nullptr && segment->pointCount > 0) {
    s = segment->points[0];
    e = segment->points[segment->pointCount - 1];
  }
  if (s.x == e.x && s.y == e.y) {
    // A tap becomes the 8 x 8 diagonal around it, so that it has a direction.
    s = At(s.x - 4.0, s.y - 4.0);
    e = At(e.x + 4.0, e.y + 4.0);
  }
  const Vec v = Diff(e, s);
  const double length = Norm(v.x, v.y);  // never 0: the two points differ by now
  // The unit normal of the stroke: a stroke to the right, (8, 0), gives (0, -1), which puts L on
  // the side of smaller y.
  const Vec n{v.y / length, -v.x / length};
  // The percentage applies to each side of the line: 50 percent of w = 20 moves both sides out by
  // 10, for a full width of 20.
  const double a0 = segment->widthPercent[0] / 100.0 * o->w;
  const double a3 = segment->widthPercent[3] / 100.0 * o->w;
  Point2us* L = o->L;
  Point2us* R = o->R;
  L[0] = Plus(s, a0, n);
  R[0] = Plus(s, -a0, n);
  L[3] = Plus(e, a3, n);
  R[3] = Plus(e, -a3, n);
  // Inner points at one and two thirds make each side a straight, evenly paced cubic: ends 0 and
  // 90 give 30 and 60.
  for (Point2us* side : {L, R}) {
    side[1] = At((2.0 * side[0].x) / 3.0 + side[3].x / 3.0, (2.0 * side[0].y) / 3.0 + side[3].y / 3.0);
    side[2] = At(side[0].x / 3.0 + (2.0 * side[3].x) / 3.0, side[0].y / 3.0 + (2.0 * side[3].y) / 3.0);
  }
  for (int k = 0; k < 4; ++k) M[k] = Mid(L[k], R[k]);
  keepFirstSides(o);
}

// o.M must be filled before this step runs.
void CentredHeadOnLine(Outline& o) { CentredHead(o, o.M[0]); }
void CentredTailOnLine(Outline& o) { CentredTail(o, o.M[3]); }

int DrawEnds(const EndRecipe& recipe, Outline& o, uint16_t width) {
  const int location = o.segment->location;
  const EndSteps& steps = location == 4   ? recipe.whole
                          : location == 1 ? recipe.first
                          : location == 3 ? recipe.last
                                          : recipe.between;
  // A recipe with no first step falls back to the default style, which is given the raw width and
  // returns its own count; Close is not run.
  if (steps.first == nullptr) return CalDefaultStyle(o.segment, width, o.out);
  steps.first(o);
  // Order matters, since the second step sees the sides as the first left them.
  if (steps.second != nullptr) steps.second(o);
  return Close(o);
}

int Close(Outline& o) {
  CbeStoreCapCounts(o.segment, o.out);
  // The two extra cubics are the sides, so one head and one tail cubic give 4. The cap counts must
  // be final by now.
  return static_cast<int16_t>(o.out->headCount + o.out->tailCount + 2);
}

void FlatHead(Outline& o) {
  // Doubled end points make the cap a straight line, and the sides keep their corners.
  o.setHead(0, o.R[0], o.R[0], o.L[0], o.L[0]);
  o.out->headCount = 1;
}

void FlatTail(Outline& o) {
  o.setTail(0, o.L[3], o.L[3], o.R[3], o.R[3]);
  o.out->tailCount = 1;
}

// Each side now begins halfway to its next control point, and the old corners become the cap's
// control points, which rounds the end. Corner x = 0 with next point x = 40 starts the side at 20.
void RoundedHead(Outline& o) {
  o.R[0] = Mid(o.R[0], o.R[1]);
  o.L[0] = Mid(o.L[0], o.L[1]);
  o.setHead(0, o.R[0], o.Ro[0], o.Lo[0], o.L[0]);
  o.out->headCount = 1;
}

// Corners that touch leave no width to round, so the end is closed flat.
void GuardedRoundedHead(Outline& o) {
  if (Touch(o.Lo[0], o.Ro[0])) return FlatHead(o);
  RoundedHead(o);
}

void RoundedTail(Outline& o) {
  o.L[3] = Mid(o.L[2], o.L[3]);
  o.R[3] = Mid(o.R[2], o.R[3]);
  o.setTail(0, o.L[3], o.Lo[3], o.Ro[3], o.R[3]);
  o.out->tailCount = 1;
}

// Rounds the right corner as RoundedHead does, but draws the left side in towards the skeleton's
// start.
void AnchoredHead(Outline& o) {
  o.R[0] = Mid(o.R[0], o.R[1]);
  o.L[0] = Mid(o.L[1], o.P0);
  o.setHead(0, o.R[0], o.Ro[0], o.P0, o.L[0]);
  o.out->headCount = 1;
}

void AnchoredTail(Outline& o) {
  o.L[3] = Mid(o.L[2], o.P3);
  o.R[3] = Mid(o.R[2], o.R[3]);
  o.setTail(0, o.L[3], o.P3, o.Ro[3], o.R[3]);
  o.out->tailCount = 1;
}

void PinchedTail(Outline& o) {
  // Both points are taken before the side ends move; halfway to P3 they pull the cap to about half
  // its width.
  const Point2us a = Mid(o.P3, o.L[3]), b = Mid(o.P3, o.R[3]);
  o.L[3] = Mid(o.L[2], a);
  o.R[3] = Mid(o.R[2], b);
  o.setTail(0, o.L[3], a, b, o.R[3]);
  o.out->tailCount = 1;
}

void CentredHead(Outline& o, Point2us c) {
  if (Touch(o.R[1], o.R[0]) || Touch(o.L[0], o.R[0])) return FlatHead(o);
  // Uses the corners before the next lines move them. With R at 0, L at 40 and c at 20, the cap's
  // control points lie at 10 and 30.
  const Point2us q = Mid(o.R[0], c), k = Mid(o.L[0], c);
  o.R[0] = Mid(o.R[1], q);
  o.L[0] = Mid(k, o.L[1]);
  o.setHead(0, o.R[0], q, k, o.L[0]);
  o.out->headCount = 1;
}

void CentredTail(Outline& o, Point2us c) {
  if (Touch(o.R[3], o.R[2]) || Touch(o.L[3], o.R[3])) return FlatTail(o);
  const Point2us a = Mid(o.L[3], c), b = Mid(o.R[3], c);
  o.L[3] = Mid(o.L[2], a);
  o.R[3] = Mid(o.R[2], b);
  o.setTail(0, o.L[3], a, b, o.R[3]);
  o.out->tailCount = 1;
}

void FlickedHead(Outline& o, Point2us c) {
  if (Touch(o.Lo[0], c) || Touch(o.Lo[0], o.Lo[1])) return FlatHead(o);
  // The corner is pushed away from c by its own distance: c at 10 and the corner at 14 put f at
  // 18.
  const Vec g = Diff(o.Lo[0], c);
  // Has to precede the new L[0], which is the middle between f and this shifted point.
  o.L[1] = Plus(o.L[1], 0.5, g);
  const Point2us f = Plus(o.Lo[0], 1.0, g);
  o.L[0] = Mid(f, o.L[1]);
  o.R[0] = Mid(o.R[0], o.R[1]);
  o.setHead(0, o.R[0], o.Ro[0], f, o.L[0]);
  o.out->headCount = 1;
}

void DrawnInTail(Outline& o, Point2us c) {
  // Taken before L[3] is moved, since it needs the old left end.
  const Point2us a = Mid(c, o.L[3]);
  o.L[3] = At((a.x + o.L[2].x) * 0.5, (a.y + o.L[2].y) * 0.5);
  o.R[3] = Mid(c, o.R[2]);
  o.setTail(0, o.L[3], a, c, o.R[3]);
  o.out->tailCount = 1;
}

// Shifts the right side's inner points by k * q in x, then lets both sides end in the left end
// point.
void TippedTail(Outline& o, double q, double k) {
  if (q < kTouch) return FlatTail(o);
  o.R[1].x = CbeStoreCoordinate(o.R[1].x + k * q);
  o.R[2].x = CbeStoreCoordinate(o.R[2].x + k * q);
  o.R[3] = o.L[3];
  // A cubic of four equal points draws nothing but keeps the tail count at 1.
  o.setTail(0, o.L[3], o.L[3], o.L[3], o.L[3]);
  o.out->tailCount = 1;
}

void PointTail(Outline& o) {
  if (Touch(o.L[3], o.R[3])) return FlatTail(o);
  // Brings the right side to the left end, so the stroke closes in a point without shifting the
  // inner points.
  o.R[3] = o.L[3];
  o.setTail(0, o.L[3], o.L[3], o.L[3], o.L[3]);
  o.out->tailCount = 1;
}

void HookHead(Outline& o) {
  const double n = Dist(o.L[0], o.P0);
  if (n < kTouch) return FlatHead(o);
  // The control points go towards larger y by twice and once the distance n: with n = 6 they move
  // 12 and 6.
  o.setHead(0, o.R[0], At(o.Ro[0].x, o.Ro[0].y + 2.0 * n), At(o.P0.x, o.P0.y + n), o.L[0]);
  o.out->headCount = 1;
}

void SplitHead(Outline& o) {
  if (Touch(o.Lo[0], o.Ro[0])) return FlatHead(o);
  // The right side starts halfway between the skeleton's start and its own next point, so the cap
  // is drawn in towards the middle.
  o.R[0] = Mid(o.P0, o.R[1]);
  o.L[0] = Mid(o.L[0], o.L[1]);
  o.setHead(0, o.R[0], o.P0, o.Lo[0], o.L[0]);
  o.out->headCount = 1;
}

void LiftedTail(Outline& o) {
  const double e = Dist(o.Lo[3], o.Ro[3]);
  if (e < kTouch) return FlatTail(o);
  // For an end width e = 20 the corner rises by 6 towards smaller y, and the inner point below by
  // 4.
  const Point2us a = At(o.Lo[3].x, o.Lo[3].y - 0.3 * e);
  o.L[2].y = CbeStoreCoordinate(o.L[2].y - 0.2 * e);
  // Uses the already raised L[2], so the side's new end lies halfway between the two lifted
  // points.
  o.L[3] = {Mid(o.Lo[3].x, o.L[2].x), Mid(a.y, o.L[2].y)};
  o.R[3] = Mid(o.R[3], o.R[2]);
  o.setTail(0, o.L[3], a, o.Ro[3], o.R[3]);
  o.out->tailCount = 1;
}

}  // namespace brushcaps
