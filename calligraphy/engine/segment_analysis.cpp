// Smoothing, touch and main-piece analysis, kind adjustment and chain locations of segments.
#include "segment_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"

namespace {

// The coordinates are whole numbers, so a distance below this is exactly 0, which means the two
// handles coincide and give no direction.
constexpr double kZeroLength = 0.0001;
constexpr int kNeighbourReach = 5;         // pieces looked at on each side
constexpr double kShortForMean = 0.1;      // below this share of the mean: left out of it
constexpr double kShortForMain = 0.6;      // below this share of the mean: not a main piece

// Both top bits must be set; a word with only 0x8000 or only 0x4000 does not continue the piece
// before it.
bool isContinuation(const stStrokeSegmentCbe& s) { return (s.strokeWord & 0xC000) == 0xC000; }

uint16_t roundHalfUp(double v) { return CbeStoreCoordinate(std::floor(v + 0.5)); }

// The distance is the larger of the x and y differences and must be strictly below reach, so with
// reach 16 a point 15 away counts and one 16 away does not.
bool pointNear(Point2us p, const stStrokeSegmentCbe& s, int reach) {
  if (s.points == nullptr) return false;
  for (int k = 0; k < s.pointCount; ++k) {
    const int dx = std::abs(int{s.points[k].x} - p.x), dy = std::abs(int{s.points[k].y} - p.y);
    if (std::max(dx, dy) < reach) return true;
  }
  return false;
}

// Integer division makes this a step function, and a density from 0 to 4 gives 0, at which no
// point counts as near.
int touchDistance() { return 4 * ((CbeGetPixelDensity() + 5) / 10); }

// Neighbours are taken by array index, whatever stroke they belong to, and piece j itself is left
// out because its own end points would match.
bool nearAnyNeighbour(const stStrokeSegmentCbe* s, int count, int j, Point2us p, int reach) {
  for (int i = j - 1; i >= std::max(0, j - kNeighbourReach); --i) {
    if (pointNear(p, s[i], reach)) return true;
  }
  for (int i = j + 1; i <= std::min(count - 1, j + kNeighbourReach); ++i) {
    if (pointNear(p, s[i], reach)) return true;
  }
  return false;
}

// The start values lie outside the 16-bit coordinate range, so the first point added sets all four
// sides and maxX stays negative only while the box is empty.
struct Box {
  int minX = 0x10000, minY = 0x10000, maxX = -1, maxY = -1;
  void add(Point2us p) {
    minX = std::min(minX, int{p.x});
    minY = std::min(minY, int{p.y});
    maxX = std::max(maxX, int{p.x});
    maxY = std::max(maxY, int{p.y});
  }
  bool empty() const { return maxX < 0; }
};

// Returns false for a piece without points and then leaves x and y unwritten, so callers must test
// the result first.
bool centroid(const stStrokeSegmentCbe& s, double* x, double* y) {
  if (s.points == nullptr || s.pointCount == 0) return false;
  double sx = 0.0, sy = 0.0;
  for (int k = 0; k < s.pointCount; ++k) {
    sx += s.points[k].x;
    sy += s.points[k].y;
  }
  *x = sx / s.pointCount;
  *y = sy / s.pointCount;
  return true;
}

// A main piece reaches the edge of the box of its neighbourhood on at least one side.
bool isMainPiece(const stStrokeSegmentCbe* s, int count, int k, double mean) {
  if (s[k].length < kShortForMain * mean) return false;
  double cx = 0.0, cy = 0.0;
  // A piece that is long enough but has no points cannot be compared with its surroundings and
  // counts as main.
  if (!centroid(s[k], &cx, &cy)) return true;
  Box own, around;
  for (int p = 0; p < s[k].pointCount; ++p) own.add(s[k].points[p]);
  for (int i = std::max(0, k - kNeighbourReach); i < count; ++i) {
    double nx = 0.0, ny = 0.0;
    if (i == k || !centroid(s[i], &nx, &ny)) continue;
    if (std::hypot(nx - cx, ny - cy) > mean) continue;
    for (int p = 0; p < s[i].pointCount; ++p) around.add(s[i].points[p]);
  }
  if (around.empty()) return true;
  const int e = CbeStoreCoordinate(mean / 10.0);  // truncated to 16 bits
  // The piece fails only if it lies more than e inside the surrounding box on all four sides. With
  // a mean of 160, e is 16: against a surrounding minX of 100, an own minX of 116 still passes and
  // 117 fails that side.
  return around.minX + e >= own.minX || around.minY + e >= own.minY ||
         own.maxX + e >= around.maxX || own.maxY + e >= around.maxY;
}

}  // namespace

int IsPointNearSegment(uint16_t x, uint16_t y, const stStrokeSegmentCbe* piece) {
  return pointNear(Point2us{x, y}, *piece, touchDistance()) ? 1 : 0;
}

// Each junction changes only P2 of the piece before it and P1 of the piece after it, so no
// junction reads a handle that another has moved. The junction point itself stays where it is.
int SmoothSegment(stStrokeSegmentCbe* segments, int count) {
  const double limit = 2.0 * CbeGetPixelDensity();
  for (int i = 0; i + 1 < count; ++i) {
    stStrokeSegmentCbe& s = segments[i];
    stStrokeSegmentCbe& n = segments[i + 1];
    if (!isContinuation(n)) continue;
    const Point2us a = s.bezier.pt[2], j = n.bezier.pt[0], b = n.bezier.pt[1];
    const double abx = static_cast<double>(b.x) - a.x, aby = static_cast<double>(a.y) - b.y;
    const double m = std::sqrt(abx * abx + aby * aby);
    if (m < kZeroLength) continue;
    // u is the signed distance of the junction j from the line through the handles a and b,
    // measured along the normal (aby, abx). For a = (100,110), b = (110,100) and j = (110,110) it
    // is 100 / 14.14, about 7.07.
    const double u = ((static_cast<double>(j.x) - a.x) * aby + (static_cast<double>(j.y) - a.y) * abx) / m;
    const double dx = std::clamp(u * std::fabs(aby) / m, -limit, limit);
    const double dy = std::clamp(u * std::fabs(abx) / m, -limit, limit);
    s.bezier.pt[2] = {roundHalfUp(a.x + dx), roundHalfUp(a.y + dy)};
    n.bezier.pt[1] = {roundHalfUp(b.x + dx), roundHalfUp(b.y + dy)};
  }
  return 0;
}

int AnalyzeSegment(stStrokeSegmentCbe* segments, int count, double* averageLength) {
  const int reach = touchDistance();
  for (int j = 0; j < count; ++j) {
    stStrokeSegmentCbe& s = segments[j];
    const bool head = nearAnyNeighbour(segments, count, j, s.bezier.pt[0], reach);
    const bool tail = nearAnyNeighbour(segments, count, j, s.bezier.pt[3], reach);
    s.flags = static_cast<uint16_t>((s.flags & ~(kSegmentHeadTouches | kSegmentTailTouches)) |
                                    (head ? kSegmentHeadTouches : 0) | (tail ? kSegmentTailTouches : 0));
  }
  double mean = 0.0;
  int counted = 0;
  // The mean builds up in array order and the first piece is always counted, so order matters:
  // lengths 100, 5, 60 leave out the 5 and give 80, while 5, 100 count both and give 52.5.
  for (int j = 0; j < count; ++j) {
    if (counted > 0 && segments[j].length < kShortForMean * mean) continue;
    mean = (mean * counted + segments[j].length) / (counted + 1);
    ++counted;
  }
  // The main bits need the finished mean, hence a separate pass after the one that builds it.
  for (int k = 0; k < count; ++k) {
    const bool main = isMainPiece(segments, count, k, mean);
    segments[k].flags = static_cast<uint16_t>((segments[k].flags & ~kSegmentMain) | (main ? kSegmentMain : 0));
  }
  *averageLength = mean;
  return 0;
}

// Copies the main bit as it stands, so AnalyzeSegment has to run first; run later, it would
// overwrite the copied bits.
int AdjustSegmentType(stStrokeSegmentCbe* segments, int count) {
  if (count <= 0) return 1;
  const stStrokeSegmentCbe* reference = &segments[0];
  for (int i = 1; i < count; ++i) {
    stStrokeSegmentCbe& s = segments[i];
    if ((s.strokeWord & 0xFF) == (reference->strokeWord & 0xFF) && isContinuation(s)) {
      s.kind = reference->kind;
      s.flags = static_cast<uint16_t>((s.flags & ~kSegmentMain) | (reference->flags & kSegmentMain));
    } else {
      // The reference stays at the first piece of a run, and a piece that is no continuation, or
      // whose low byte differs, starts a new run.
      reference = &s;
    }
  }
  return 0;
}

// The values are 1 for the first piece of a chain, 2 for a middle one, 3 for the last and 4 for a
// piece on its own. Equality is exact, so a joint whose two copies differ by one unit splits the
// chain.
void SetStrokeSgmtLocationFlag(stStrokeSegmentCbe* segments, int count) {
  auto joined = [segments](int i) {  // piece i ends where piece i + 1 starts
    const Point2us a = segments[i].bezier.pt[3], b = segments[i + 1].bezier.pt[0];
    return a.x == b.x && a.y == b.y;
  };
  for (int i = 0; i < count; ++i) {
    const bool before = i > 0 && joined(i - 1);
    const bool after = i + 1 < count && joined(i);
    segments[i].location = before ? (after ? 2 : 3) : (after ? 1 : 4);
  }
}
