// The default calculators. Sub-curves C[a, b] come from de Casteljau splits in double precision;
// a side cut at both ends is cut in sequence, so its end is computed from the already cut curve.
#include "default_calculators.h"

#include <cmath>

#include "calligraphy/engine/bezier_curve.h"
#include "calligraphy/engine/coordinate.h"
#include "calligraphy/engine/engine_block.h"
#include "primary_contour.h"

namespace {

uint16_t* valuesOf(stPointCbe& c) { return reinterpret_cast<uint16_t*>(c.pt); }

stPointCbe front(stPointCbe c, double t) {  // C[0, t]
  DivideBezier(t, valuesOf(c), 1);
  return c;
}
stPointCbe back(stPointCbe c, double t) {  // C[t, 1]
  DivideBezier(t, valuesOf(c), 0);
  return c;
}
stPointCbe between(const stPointCbe& c, double a, double b) {  // C[a, b], cut at a first
  return front(back(c, a), (b - a) / (1.0 - a));
}

Point2us mid(Point2us p, Point2us q) {
  return {static_cast<uint16_t>((p.x + q.x) >> 1), static_cast<uint16_t>((p.y + q.y) >> 1)};
}

stPointCbe flatHead(const stPointCbe& left, const stPointCbe& right) {
  return {{right.pt[0], right.pt[0], left.pt[0], left.pt[0]}};
}
stPointCbe flatTail(const stPointCbe& left, const stPointCbe& right) {
  return {{left.pt[3], left.pt[3], right.pt[3], right.pt[3]}};
}

int finish(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out) {
  CbeStoreCapCounts(segment, out);
  return static_cast<int16_t>(out->headCount + out->tailCount + 2);
}

// One cap each side, the given sides.
int store(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const stPointCbe& head,
          const stPointCbe& left, const stPointCbe& tail, const stPointCbe& right) {
  out->headCubics[0] = head;
  out->headCount = 1;
  out->leftSide = left;
  out->tailCubics[0] = tail;
  out->tailCount = 1;
  out->rightSide = right;
  return finish(segment, out);
}

int flat(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const stPointCbe& left,
         const stPointCbe& right) {
  return store(segment, out, flatHead(left, right), left, flatTail(left, right), right);
}

// A Heng's end: the left side bends down through the skeleton's end S3 and back to the right
// side at rightCut.
int hengTail(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const stPointCbe& head,
             const stPointCbe& left, const stPointCbe& right, double t, double rightCut,
             const stPointCbe& rightSide) {
  const Point2us s3 = segment->bezier.pt[3];
  const stPointCbe leftEnd = back(left, 1.0 - t), rightEnd = back(right, rightCut);
  const Point2us a = leftEnd.pt[1], b = rightEnd.pt[1];
  out->headCubics[0] = head;
  out->headCount = 1;
  out->leftSide = front(left, 1.0 - t);
  out->tailCubics[0] = {{leftEnd.pt[0], a, mid(a, s3), s3}};
  out->tailCubics[1] = {{s3, mid(s3, b), b, rightEnd.pt[0]}};
  out->tailCount = 2;
  out->rightSide = rightSide;
  return finish(segment, out);
}

int hook(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const stPointCbe& left,
         const stPointCbe& right) {
  const Point2us s3 = segment->bezier.pt[3], r0 = right.pt[0], r3 = right.pt[3];
  const double g = std::hypot(static_cast<double>(s3.x) - r3.x, static_cast<double>(s3.y) - r3.y);
  if (g < 0.0001) return flat(segment, out, left, right);
  // The tip flicks up and to the right of the right side's end; the right side starts lower
  // and further right so that the hook's stem thickens toward the turn.
  const Point2us k{CbeStoreCoordinate(r3.x + 0.7 * g), CbeStoreCoordinate(r3.y - g)};
  const Point2us h{CbeStoreCoordinate(r0.x + 1.5 * g), CbeStoreCoordinate(r0.y + g)};
  return store(segment, out, {{h, h, left.pt[0], left.pt[0]}},
               {{left.pt[0], left.pt[1], s3, k}}, {{k, k, k, k}}, {{h, right.pt[1], r3, k}});
}

// The two sides of a dot, straight from its first to its last input point.
void dotSides(const stStrokeSegmentCbe* segment, uint16_t width, stPointCbe* left,
              stPointCbe* right) {
  // A dot's points are where segmentation found them; a record without any falls back to its
  // skeleton's ends rather than reading before the list.
  Point2us a = segment->bezier.pt[0], b = segment->bezier.pt[3];
  if (segment->points != nullptr && segment->pointCount > 0) {
    a = segment->points[0];
    b = segment->points[segment->pointCount - 1];
  }
  if (a.x == b.x && a.y == b.y) {
    // A single point becomes the 8 x 8 diagonal around it.
    a = {CbeStoreCoordinate(a.x - 4.0), CbeStoreCoordinate(a.y - 4.0)};
    b = {CbeStoreCoordinate(b.x + 4.0), CbeStoreCoordinate(b.y + 4.0)};
  }
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  const double e = std::sqrt(dx * dx + dy * dy);
  const double nx = dy / e, ny = -dx / e;
  const double w = CbeWidthInPixels(width);
  const double f0 = segment->widthPercent[0] / 100.0, f3 = segment->widthPercent[3] / 100.0;
  auto straight = [](double sign, Point2us s, Point2us t, double o0x, double o0y, double o3x,
                     double o3y, stPointCbe* out) {
    const Point2us p0{CbeStoreCoordinate(s.x + sign * o0x), CbeStoreCoordinate(s.y + sign * o0y)};
    const Point2us p3{CbeStoreCoordinate(t.x + sign * o3x), CbeStoreCoordinate(t.y + sign * o3y)};
    out->pt[0] = p0;
    out->pt[1] = {CbeStoreCoordinate((2.0 * p0.x + p3.x) / 3.0),
                  CbeStoreCoordinate((2.0 * p0.y + p3.y) / 3.0)};
    out->pt[2] = {CbeStoreCoordinate((p0.x + 2.0 * p3.x) / 3.0),
                  CbeStoreCoordinate((p0.y + 2.0 * p3.y) / 3.0)};
    out->pt[3] = p3;
  };
  straight(1.0, a, b, f0 * w * nx, f0 * w * ny, f3 * w * nx, f3 * w * ny, left);
  straight(-1.0, a, b, f0 * w * nx, f0 * w * ny, f3 * w * nx, f3 * w * ny, right);
}

void unitBetween(Point2us from, Point2us to, double* x, double* y) {
  *x = static_cast<double>(to.x) - from.x;
  *y = static_cast<double>(to.y) - from.y;
  double length = std::sqrt(*x * *x + *y * *y);
  if (length < 0.0001) length = 0.0001;
  *x /= length;
  *y /= length;
}

Point2us offset(Point2us p, double scale, double x, double y) {
  return {CbeStoreCoordinate(p.x + scale * x), CbeStoreCoordinate(p.y + scale * y)};
}

bool isDot(const stStrokeSegmentCbe* segment) { return segment->kind == kStrokeDian; }

}  // namespace

double CbeWidthInPixels(uint16_t width) { return width * 0.01 * CbeGetPixelDensity(); }

int CalDefaultStyle(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (isDot(segment)) return CalDefaultDian(segment, width, out);
  const double w = CbeWidthInPixels(width);
  stPointCbe left{}, right{};
  CalPrimaryContour(segment, w, &left, &right);
  double t = 2.0 * w / segment->length;
  if (t > 0.5) t = 0.3;

  const Point2us s0 = segment->bezier.pt[0], s3 = segment->bezier.pt[3];
  const int kind = segment->kind;
  const bool shuLike = kind == kStrokeShu || kind == kStrokePie || kind == kStrokeGou;
  const bool naLike = kind == kStrokeNa || kind == kStrokeTi;
  const bool heng = kind == kStrokeHeng;
  if (!shuLike && !naLike && !heng) return flat(segment, out, left, right);

  // Slanted heads: Shu-like strokes start from the right side's start through S0 onto the cut
  // left side; Heng and Na-like strokes from the cut right side through S0 to the left start.
  auto leftCutHead = [&]() {
    const stPointCbe f = front(left, t);
    return stPointCbe{{right.pt[0], s0, f.pt[2], f.pt[3]}};
  };
  auto rightCutHead = [&]() {
    const stPointCbe f = front(right, t);
    return stPointCbe{{f.pt[3], f.pt[2], s0, left.pt[0]}};
  };
  auto leftCutTail = [&]() {
    const stPointCbe b = back(left, 1.0 - t);
    return stPointCbe{{b.pt[0], b.pt[1], s3, right.pt[3]}};
  };
  auto rightCutTail = [&]() {
    const stPointCbe b = back(right, 1.0 - t);
    return stPointCbe{{left.pt[3], s3, b.pt[1], b.pt[0]}};
  };

  switch (segment->location) {
    case 1:
      if (shuLike) return store(segment, out, leftCutHead(), back(left, t), flatTail(left, right), right);
      return store(segment, out, rightCutHead(), left, flatTail(left, right), back(right, t));
    case 3:
      if (heng) {
        return hengTail(segment, out, flatHead(left, right), left, right, t, 1.0 - t,
                        front(right, 1.0 - t));
      }
      if (kind == kStrokeGou) return hook(segment, out, left, right);
      if (shuLike) return store(segment, out, flatHead(left, right), front(left, 1.0 - t), leftCutTail(), right);
      return store(segment, out, flatHead(left, right), left, rightCutTail(), front(right, 1.0 - t));
    case 4:
      if (heng) {
        return hengTail(segment, out, rightCutHead(), left, right, t, 1.0 - 1.5 * t,
                        between(right, t, 1.0 - 1.5 * t));
      }
      if (shuLike) {
        return store(segment, out, leftCutHead(), between(left, t, 1.0 - t), leftCutTail(), right);
      }
      return store(segment, out, rightCutHead(), left, rightCutTail(), between(right, t, 1.0 - t));
    default:
      return flat(segment, out, left, right);
  }
}

int CalDefaultDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  stPointCbe left{}, right{};
  dotSides(segment, width, &left, &right);
  double ax, ay, bx, by;
  unitBetween(right.pt[0], right.pt[3], &ax, &ay);
  unitBetween(left.pt[0], left.pt[3], &bx, &by);
  // Round ends bulge 5 pixels beyond the dot's ends, whatever the pixel density.
  const stPointCbe roundHead{{right.pt[0], offset(right.pt[0], -5.0, ax, ay),
                              offset(left.pt[0], -5.0, bx, by), left.pt[0]}};
  const stPointCbe roundTail{{left.pt[3], offset(left.pt[3], 5.0, bx, by),
                              offset(right.pt[3], 5.0, ax, ay), right.pt[3]}};
  const int location = segment->location;
  const bool roundStart = location == 4 || location == 1;
  const bool roundEnd = location == 4 || location == 3;
  return store(segment, out, roundStart ? roundHead : flatHead(left, right), left,
               roundEnd ? roundTail : flatTail(left, right), right);
}

int CalDefaultDian2(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  stPointCbe left{}, right{};
  dotSides(segment, width, &left, &right);
  return flat(segment, out, left, right);
}

int CalDefaultStyle2(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (isDot(segment)) return CalDefaultDian(segment, width, out);
  stPointCbe left{}, right{};
  CalPrimaryContour(segment, CbeWidthInPixels(width), &left, &right);
  return flat(segment, out, left, right);
}

int CalSmoothStyle(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalDefaultStyle2(segment, width, out);
}

void CbeDotSides(const stStrokeSegmentCbe* segment, uint16_t width, stPointCbe* left,
                 stPointCbe* right) {
  dotSides(segment, width, left, right);
}
