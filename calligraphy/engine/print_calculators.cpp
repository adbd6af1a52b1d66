// The print-style calculators. The line calculators refuse a segment of no length before they
// look at its skeleton; the dot calculators measure their small shapes in the raw width argument
// (k = width / 3), so a dot keeps its size whatever the pixel density.
#include "print_calculators.h"

#include "cap_geometry.h"
#include "default_calculators.h"
#include "primary_contour.h"
#include "segmentation.h"

namespace {

using namespace capgeo;

bool hasNoLength(const stStrokeSegmentCbe* segment) {
  return segment->length > -0.0001 && segment->length < 0.0001;
}

// Nothing is drawn; the joints read a head count of 0 from the flags.
int refuseNoLength(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out) {
  out->headCount = 0;
  out->tailCount = 0;
  segment->flags = static_cast<uint16_t>(segment->flags & 0x0FFF);
  return -1;
}

// The left normal of a unit vector: toward the side of L.
Vec leftNormal(Vec d) { return {d.y, -d.x}; }

bool isDownward(const stStrokeSegmentCbe* segment) { return ((segment->flags >> 4) & 3) == 1; }

int store4(stStrokeSegmentCbe* segment, stStrokeSegmentContourCbe* out, const stPointCbe& head,
           const stPointCbe& left, const stPointCbe& tail, const stPointCbe& right) {
  setHead(out, {head});
  out->leftSide = left;
  setTail(out, {tail});
  out->rightSide = right;
  return finishRecord(segment, out);
}

// A bar of even half width w along the chord S0-S3 with half-round ends, for short strokes and
// dots of the HandPrinted style.
int roundedBar(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (hasNoLength(segment)) return refuseNoLength(segment, out);
  const Point2us s0 = segment->bezier.pt[0], s3 = segment->bezier.pt[3];
  const Vec d = diff(s3, s0);
  const double e = norm(d);
  if (e < kTiny) {
    // No direction to round toward: the two sides alone, as a degenerate outline.
    out->headCubics[0] = pointCubic(s0);
    out->tailCubics[0] = pointCubic(s3);
    out->leftSide = out->rightSide = cubicOf(s0, s0, s3, s3);
    out->headCount = 0;
    out->tailCount = 0;
    return finishRecord(segment, out);
  }
  const double w = CbeWidthInPixels(width);
  const Vec v{d.x / e, d.y / e};
  const Vec wv = w * v, wn = w * leftNormal(v), half = 0.5 * wn;
  const Point2us headRight = at(vec(s0) - wn), headLeft = at(vec(s0) + wn);
  const Point2us tailRight = at(vec(s3) - wn), tailLeft = at(vec(s3) + wn);
  return store4(segment, out,
                cubicOf(headRight, at(vec(s0) - wv - half), at(vec(s0) - wv + half), headLeft),
                cubicOf(headLeft, headLeft, tailLeft, tailLeft),
                cubicOf(tailLeft, at(vec(s3) + wv + half), at(vec(s3) + wv - half), tailRight),
                cubicOf(headRight, headRight, tailRight, tailRight));
}

// HandPrinted head from R(G) to L(G) round the skeleton's start.
stPointCbe handPrintedHead(const Point2us* s, double w, Point2us rightStart, Point2us leftStart) {
  if (dist(s[1], s[0]) < kTiny) {
    return cubicOf(rightStart, rmid(rightStart, s[0]), rmid(leftStart, s[0]), leftStart);
  }
  const Vec u = unit(s[1], s[0]);
  const Vec n = leftNormal(u);
  return cubicOf(rightStart, at(vec(s[0]) - 0.5 * w * u - 0.5 * w * n), s[0], leftStart);
}

// HandPrinted tail from L(1 - G) to R(1 - G) round the skeleton's end; reach is how far along the
// end direction the handles lie, in half widths.
stPointCbe handPrintedTail(const Point2us* s, double w, double reach, Point2us leftEnd,
                           Point2us rightEnd) {
  if (dist(s[3], s[2]) < kTiny) {
    return cubicOf(leftEnd, rmid(leftEnd, s[3]), rmid(rightEnd, s[3]), rightEnd);
  }
  const Vec v = unit(s[3], s[2]);
  const Vec n = leftNormal(v);
  return cubicOf(leftEnd, at(vec(s[3]) + reach * w * v + 0.5 * w * n),
                 at(vec(s[3]) + reach * w * v - 0.5 * w * n), rightEnd);
}

// The nib's sides along the skeleton, without the width percentages: the offsets at 0, 0.25,
// 0.75 and 1 are used as control points directly.
void nibSides(const stStrokeSegmentCbe* segment, double w, stPointCbe* left, stPointCbe* right) {
  constexpr double kNibX = 0.766, kNibY = -0.6428;
  stPointCbe repaired = segment->bezier;
  CbeRepairSkeletonEnds(&repaired);
  const Point2us* q = repaired.pt;
  const double params[4] = {0.0, 0.25, 0.75, 1.0};
  for (int i = 0; i < 4; ++i) {
    double bx, by;
    GetXY(reinterpret_cast<const uint16_t*>(segment->bezier.pt), params[i], &bx, &by);
    const Point2us p = at(bx, by);
    const double u = params[i], s = 1.0 - u;
    const double a = 3.0 * s * s, b = 6.0 * u * s, c = 3.0 * u * u;
    const double dx = a * (q[1].x - q[0].x) + b * (q[2].x - q[1].x) + c * (q[3].x - q[2].x);
    const double dy = a * (q[1].y - q[0].y) + b * (q[2].y - q[1].y) + c * (q[3].y - q[2].y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length < kTiny) {
      left->pt[i] = i > 0 ? left->pt[i - 1] : p;
      right->pt[i] = i > 0 ? right->pt[i - 1] : p;
      continue;
    }
    const double along = dy * kNibX - dx * kNibY;  // (dy, -dx) . nib
    const Vec o{w * along * kNibX / length, w * along * kNibY / length};
    left->pt[i] = move(p, o);
    right->pt[i] = move(p, -1.0, o);
  }
}

// The centre of a small dot shape and its size k in raw width units.
Point2us dotCentre(const stStrokeSegmentCbe* segment) {
  return mid(segment->bezier.pt[0], segment->bezier.pt[3]);
}
int dotSize(uint16_t width) { return width / 3; }

Point2us atInt(int x, int y) { return at(static_cast<double>(x), static_cast<double>(y)); }
// v - s, or 0 where that would not stay above 0.
int minus(int v, int s) { return v - s > 0 ? v - s : 0; }
int half(int a, int b) { return (a + b) >> 1; }

}  // namespace

int CalHandPrintedLine(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (hasNoLength(segment)) return refuseNoLength(segment, out);
  const double w = CbeWidthInPixels(width);
  if (segment->kind == kStrokeDian || segment->length < 8.0 * w) {
    return roundedBar(segment, width, out);
  }
  stPointCbe left{}, right{};
  CalPrimaryContour(segment, w, &left, &right);
  const double g = w / segment->length;
  const Point2us* s = segment->bezier.pt;
  switch (segment->location) {
    case 4: {
      // [G, 1], then that part's end cut so that it ends at 1 - G of the whole side.
      const double end = 1.0 - g / (1.0 - g);
      left = keepFront(keepBack(left, g), end);
      right = keepFront(keepBack(right, g), end);
      return store4(segment, out, handPrintedHead(s, w, right.pt[0], left.pt[0]), left,
                    handPrintedTail(s, w, 0.5, left.pt[3], right.pt[3]), right);
    }
    case 1:
      left = keepBack(left, g);
      right = keepBack(right, g);
      return store4(segment, out, handPrintedHead(s, w, right.pt[0], left.pt[0]), left,
                    flatTailOf(left, right), right);
    case 3:
      left = keepFront(left, 1.0 - g);
      right = keepFront(right, 1.0 - g);
      return store4(segment, out, flatHeadOf(left, right), left,
                    handPrintedTail(s, w, 1.0, left.pt[3], right.pt[3]), right);
    default:
      return store4(segment, out, flatHeadOf(left, right), left, flatTailOf(left, right), right);
  }
}

int CalHandPrintedArcC(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalHandPrintedLine(segment, width, out);
}

int CalHandPrintedArcS(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalHandPrintedLine(segment, width, out);
}

int CalHandPrintedDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->location == 2) return CalDefaultDian(segment, width, out);
  if (segment->location != 4 || segment->pointCount > 7) return roundedBar(segment, width, out);
  // A rounded square of side 2k about M; each edge bulges out by s = k / 2.
  const Point2us m = dotCentre(segment);
  const int k = dotSize(width), s = k / 2;
  const int x0 = m.x <= k ? 0 : m.x - k, x1 = m.x + k;
  const int y0 = m.y <= k ? 0 : m.y - k, y1 = m.y + k;
  return store4(segment, out,
                cubicOf(atInt(x0, y0), atInt(x0 + s, minus(y0, s)), atInt(minus(x1, s), minus(y0, s)),
                        atInt(x1, y0)),
                cubicOf(atInt(x1, y0), atInt(x1 + s, y0 + s), atInt(x1 + s, minus(y1, s)), atInt(x1, y1)),
                cubicOf(atInt(x1, y1), atInt(minus(x1, s), y1 + s), atInt(x0 + s, y1 + s), atInt(x0, y1)),
                cubicOf(atInt(x0, y0), atInt(minus(x0, s), y0 + s), atInt(minus(x0, s), minus(y1, s)),
                        atInt(x0, y1)));
}

int CalItalicLine(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (hasNoLength(segment)) return refuseNoLength(segment, out);
  const double w = CbeWidthInPixels(width);
  stPointCbe left{}, right{};
  CalPrimaryContour(segment, w, &left, &right);
  double t = 0.5 * w / segment->length;
  if (t > 0.5) t = 0.3;
  const Point2us s3 = segment->bezier.pt[3];
  const int location = segment->location;
  if (location != 1 && location != 3 && location != 4) {
    return store4(segment, out, flatHeadOf(left, right), left, flatTailOf(left, right), right);
  }

  // The tail turns into the skeleton's end point and back to the right side.
  auto italicTail = [&](const stPointCbe& l, const stPointCbe& r) {
    return cubicOf(l.pt[3], s3, keepBack(right, 1.0 - t).pt[1], r.pt[3]);
  };
  if (location == 3) {
    const stPointCbe l = keepFront(left, 1.0 - t), r = keepFront(right, 1.0 - t);
    return store4(segment, out, flatHeadOf(l, r), l, italicTail(l, r), r);
  }

  stPointCbe l = keepBack(left, t), r = keepBack(right, t);
  if (isDownward(segment)) {
    // The nib enters from beside the right side's start, runs across toward the left and down
    // to the left side: a first stroke's entry is twice that of a lone one.
    const double k = location == 1 ? w / 2.0 : w / 4.0;
    const Point2us rs = r.pt[0], ls = l.pt[0];
    const Vec bR = unit(rs, r.pt[1]), bL = unit(ls, l.pt[1]), a = unit(rs, ls);
    const Point2us p1 = move(rs, k, bR);
    const Point2us p2 = move(p1, k, a), p3 = move(p1, 2.0 * k, a);
    const Point2us p4 = move(ls, 2.0 * w, bL);
    setHead(out, {cubicOf(rs, p1, p2, p3), cubicOf(p3, p3, p4, p4), cubicOf(p4, p4, ls, ls)});
  } else {
    setHead(out, {cubicOf(r.pt[0], keepFront(right, t).pt[2], keepFront(left, t).pt[2], l.pt[0])});
  }
  if (location == 4) {
    const double end = (1.0 - 2.0 * t) / (1.0 - t);
    l = keepFront(l, end);
    r = keepFront(r, end);
    setTail(out, {italicTail(l, r)});
  } else {
    setTail(out, {flatTailOf(l, r)});
  }
  out->leftSide = l;
  out->rightSide = r;
  return finishRecord(segment, out);
}

int CalItalicArcC(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalItalicLine(segment, width, out);
}

int CalItalicArcS(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalItalicLine(segment, width, out);
}

int CalItalicDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->location == 2) return CalDefaultDian(segment, width, out);
  if (segment->location != 4 || segment->pointCount > 7) {
    stPointCbe left{}, right{};
    nibSides(segment, CbeWidthInPixels(width), &left, &right);
    return store4(segment, out, flatHeadOf(left, right), left, flatTailOf(left, right), right);
  }
  // A diamond of half diagonal q = 2k about M, its edges bowed out by o (by s on the lower left).
  const Point2us m = dotCentre(segment);
  const int k = dotSize(width), q = 2 * k, o = k / 4, s = k / 2;
  const int wx = m.x <= q ? 0 : m.x - q, ny = m.y <= q ? 0 : m.y - q;
  const int ex = m.x + q, sy = m.y + q;
  const Point2us kw = atInt(wx, m.y), kn = atInt(m.x, ny), ke = atInt(ex, m.y), ks = atInt(m.x, sy);
  const Point2us headHandle = atInt(half(wx, m.x) + o, half(ny, m.y) + o);
  const Point2us leftHandle = atInt(half(m.x, ex) + o, minus(half(ny, m.y), o));
  const Point2us tailHandle = atInt(half(m.x, ex) + o, half(m.y, sy) + o);
  const Point2us rightHandle = atInt(half(wx, m.x) + s, minus(half(m.y, sy), s));
  return store4(segment, out, cubicOf(kw, headHandle, headHandle, kn),
                cubicOf(kn, leftHandle, leftHandle, ke), cubicOf(ke, tailHandle, tailHandle, ks),
                cubicOf(kw, rightHandle, rightHandle, ks));
}

int CalRoundHandLine(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (hasNoLength(segment)) return refuseNoLength(segment, out);
  stPointCbe left{}, right{};
  CalPrimaryContour(segment, CbeWidthInPixels(width), &left, &right);
  return store4(segment, out, flatHeadOf(left, right), left, flatTailOf(left, right), right);
}

int CalRoundHandDian(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  if (segment->location != 4) return CalDefaultDian(segment, width, out);
  // An egg leaning from its broad lower left to its narrow upper right, its four arcs tangent to
  // the lines through the midpoints of the neighbouring corners.
  const Vec m = vec(dotCentre(segment));
  const double e = dotSize(width);
  const Vec e1 = m + Vec{3.0 * e * 0.7071, -3.0 * e * 0.7071};
  const Vec e2 = m + Vec{1.5 * e * 0.7071, 1.5 * e * 0.7071};
  const Vec e3 = m + Vec{-2.5 * e * 0.7071, 2.5 * e * 0.7071};
  const Vec e4 = m + Vec{-1.2 * e * 0.9659, -1.2 * e * 0.2588};
  const Vec m12 = 0.5 * (e1 + e2), m23 = 0.5 * (e2 + e3), m34 = 0.5 * (e3 + e4), m41 = 0.5 * (e4 + e1);
  auto arc = [](Vec from, Vec out1, Vec in2, Vec to) {
    return cubicOf(at(from), at(from + 0.6 * out1), at(to + 0.6 * in2), at(to));
  };
  return store4(segment, out, arc(e1, m12 - m41, m12 - m23, e2), arc(e2, m23 - m12, m23 - m34, e3),
                arc(e3, m34 - m23, m34 - m41, e4), arc(e1, m41 - m12, m41 - m34, e4));
}

int CalRoundHandArcC(stStrokeSegmentCbe*, uint16_t, stStrokeSegmentContourCbe*) { return 0; }

int CalRoundHandArcS(stStrokeSegmentCbe* segment, uint16_t width, stStrokeSegmentContourCbe* out) {
  return CalRoundHandArcC(segment, width, out);
}
