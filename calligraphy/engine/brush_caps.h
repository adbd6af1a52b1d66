// What the brush-style calculators (the Lanvo and LiShu families) share: how they store, average
// and compare u16 coordinates, the record they build an outline in, and the head and tail caps
// that more than one of them draws. Every computed coordinate goes through CbeStoreCoordinate and
// later formulas read the stored value, so results match step for step on every target.
#ifndef CALLIGRAPHY_ENGINE_BRUSH_CAPS_H
#define CALLIGRAPHY_ENGINE_BRUSH_CAPS_H

#include <cmath>
#include <cstdint>

#include "calligraphy/engine/cb_types.h"
#include "contour_record.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/stroke_segment.h"

namespace brushcaps {

// Two points touch when they are closer than 0.0001 held in single precision, the bound below
// which no cap divides by a distance or takes a direction.
constexpr double kTouch = static_cast<double>(0.0001f);
static_assert(kTouch == 9.999999747378752e-05, "the single-precision 0.0001");

// Bit 3 of a segment's flags: the segment is the main piece of its stroke.
constexpr uint16_t kMainSegmentBit = 0x8;
inline bool IsMain(const stStrokeSegmentCbe* segment) { return (segment->flags & kMainSegmentBit) != 0; }

// The integer average of two stored coordinates, rounded down.
inline uint16_t Mid(uint16_t a, uint16_t b) { return static_cast<uint16_t>((uint32_t(a) + b) >> 1); }
inline Point2us Mid(Point2us a, Point2us b) { return {Mid(a.x, b.x), Mid(a.y, b.y)}; }
inline double Norm(double x, double y) { return std::sqrt(x * x + y * y); }
inline double Dist(Point2us a, Point2us b) {
  return Norm(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}
inline bool Touch(Point2us a, Point2us b) { return Dist(a, b) < kTouch; }
// A computed point, stored.
inline Point2us At(double x, double y) { return {CbeStoreCoordinate(x), CbeStoreCoordinate(y)}; }
// b - a per coordinate, as signed differences of stored values.
struct Vec {
  double x, y;
};
inline Vec Diff(Point2us a, Point2us b) {
  return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y};
}
inline Point2us Plus(Point2us p, double k, Vec v) { return At(p.x + k * v.x, p.y + k * v.y); }

// The cut fraction 2w / len, 0.5 when that is not strictly between 0 and 1 (a zero length or a
// pen at least as wide as the stroke is long).
double CutFraction(double w, double len);
// In place: keeps [0, 1 - r] (CutBack) or [r, 1] (CutFront) of a side in its current state.
void CutBack(Point2us side[4], double r);
void CutFront(Point2us side[4], double r);

// One outline being built: the record, the sides as they stand (L, R, inside the record), the sides
// as first built (Lo, Ro), the skeleton's ends and the measures of the segment.
struct Outline {
  stStrokeSegmentCbe* segment;
  stStrokeSegmentContourCbe* out;
  Point2us* L;
  Point2us* R;
  Point2us Lo[4], Ro[4];
  Point2us P0, P3;
  Point2us M[4];  // a dot's centre line, mid(L, R) as OpenDot opened it
  double w;    // half pen width in pixels
  double len;  // the segment's length
  double hw;   // head width: |L0 R0| as first built
  double r;    // CutFraction(w, len)

  stPointCbe& head(int i) { return out->headCubics[i]; }
  stPointCbe& tail(int i) { return out->tailCubics[i]; }
  void setHead(int i, Point2us a, Point2us b, Point2us c, Point2us d) { head(i) = {{a, b, c, d}}; }
  void setTail(int i, Point2us a, Point2us b, Point2us c, Point2us d) { tail(i) = {{a, b, c, d}}; }
};

// Opens a calculator on the primary contour: w, the two sides copied into the record, hw and r;
// both counts 1. Returns false when the segment is too short for its width (2 hw > len), which
// every brush family draws as its dot.
bool OpenSides(Outline* o, stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out);
// Opens a dot: straight sides from the segment's first to its last input point (a single point
// becomes the 8 x 8 diagonal around it) at the first and fourth width percentages, their inner
// points at the thirds; M (the dot recipes read o->M) receives the centre line mid(L, R).
void OpenDot(Outline* o, stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out,
             Point2us M[4]);
// The flags epilogue: bits 12-15 the head count, bits 8-11 the tail count. Returns the number of
// cubics of the outline.
int Close(Outline& o);

// What a brush style makes of a stroke kind's ends, by where the segment lies in its stroke. Each
// location has two steps, run in order: mostly a head cap and then a tail cap, but a head that is
// built on the sides as the tail leaves them comes second, and a step may choose between caps by the
// outline's shape as first built. A step may also draw both ends (the second step is then null). A
// location without steps is drawn in the default style.
using EndStep = void (*)(Outline&);
struct EndSteps {
  EndStep first;
  EndStep second;
};
struct EndRecipe {
  EndSteps whole;    // location 4: the segment is the whole stroke
  EndSteps first;    // location 1: the first segment of several
  EndSteps last;     // location 3: the last segment
  EndSteps between;  // any other location
};
constexpr EndSteps kDefaultStyleEnds{nullptr, nullptr};

// Draws the ends of `o` after the recipe for its segment's location and closes the outline, or
// returns the default style's outline (at `width`) where the recipe says so. This and the recipe
// steps below are used only inside the library, so they are kept out of its exported symbols.
__attribute__((visibility("hidden"))) int DrawEnds(const EndRecipe& recipe, Outline& o, uint16_t width);

// The caps. Each writes its cubic(s) and count and moves the side points it names; a guarded
// cap falls back to the flat cap (count 1) when the points its guard measures touch.
void FlatHead(Outline& o);  // (R0, R0, L0, L0)
void FlatTail(Outline& o);  // (L3, L3, R3, R3)
// Both starts pulled to the middle of their first legs; the cap passes the old corners.
void RoundedHead(Outline& o);
void RoundedTail(Outline& o);
// The rounded head unless the two corners touch (then flat).
void GuardedRoundedHead(Outline& o);
// Like the rounded head, the left start pulled toward the skeleton's start, through which the
// cap runs.
void AnchoredHead(Outline& o);
void AnchoredTail(Outline& o);
// The tail drawn in through the middles between the skeleton's end and both corners.
void PinchedTail(Outline& o);
// Starts and ends pulled toward a centre line point c (guarded by |R0 R1| and |L0 R0|, or
// |R3 R2| and |L3 R3|).
void CentredHead(Outline& o, Point2us c);
void CentredTail(Outline& o, Point2us c);
// The left start flicked outward by its offset from c (guarded by |L0 c| and |L0 L1|); built
// before any other change to the sides.
void FlickedHead(Outline& o, Point2us c);
// The tail drawn in to c, not guarded.
void DrawnInTail(Outline& o, Point2us c);
// The right side bent over by k q to end on the left side's end, a sharp tip (guard: q).
void TippedTail(Outline& o, double q, double k);
// The right side ends on the left side's end (guarded by |L3 R3|).
void PointTail(Outline& o);
// A head bulging below the start by twice |L0 P0| (guarded by it).
void HookHead(Outline& o);
// The right start pulled toward the skeleton's start (guarded by |Lo0 Ro0|).
void SplitHead(Outline& o);
// The left corner lifted by 0.3 |Lo3 Ro3| (guarded by it).
void LiftedTail(Outline& o);

// The caps centred on a dot's centre line, at its start and its end.
__attribute__((visibility("hidden"))) void CentredHeadOnLine(Outline& o);
__attribute__((visibility("hidden"))) void CentredTailOnLine(Outline& o);
// A dot's ends: `lone` draws both ends of a dot that is the whole stroke; a first or last dot is
// centred on its line at its free end, and flat at the other.
constexpr EndRecipe DotEnds(EndStep lone) {
  return {{lone, nullptr}, {CentredHeadOnLine, FlatTail}, {FlatHead, CentredTailOnLine}, {FlatHead, FlatTail}};
}

// Both ends flat, for any location.
constexpr EndSteps kFlatSteps{FlatHead, FlatTail};
constexpr EndRecipe kFlatEnds{kFlatSteps, kFlatSteps, kFlatSteps, kFlatSteps};
// A split head and a lifted tail where the segment's ends are free, flat ends where it joins others.
constexpr EndRecipe kSplitLiftedEnds{{SplitHead, LiftedTail}, {SplitHead, FlatTail}, {FlatHead, LiftedTail},
                                     kFlatSteps};

}  // namespace brushcaps

#endif  // CALLIGRAPHY_ENGINE_BRUSH_CAPS_H
