// The three primary contours.
#include "primary_contour.h"

#include <cmath>

#include "calligraphy/engine/coordinate.h"
#include "cubic_shape.h"
#include "calligraphy/engine/engine_block.h"
#include "point_utils.h"
#include "segmentation.h"

namespace {

constexpr double kTinyNormal = 0.0001;
// The nib of the broad-nib styles is held at 40 degrees: (cos 40, -sin 40) on the y-down canvas.
constexpr double kNibX = 0.766, kNibY = -0.6428;
// Bits 4-5 of a Line segment's flags: 1 marks a stroke drawn downward, which keeps its plain
// normal in the broad-nib styles.
constexpr int kDownwardLine = 1;

bool same(const Point2us& a, const Point2us& b) { return a.x == b.x && a.y == b.y; }

Point2us midpoint(const Point2us& a, const Point2us& b) {
  return {static_cast<uint16_t>((a.x + b.x) / 2), static_cast<uint16_t>((a.y + b.y) / 2)};
}

}  // namespace

void CbeRepairSkeletonEnds(stPointCbe* c) {
  Point2us* p = c->pt;
  for (int round = 0; round < 4; ++round) {
    if (same(p[1], p[0])) {
      const Point2us m = midpoint(p[1], p[2]);
      p[1] = same(m, p[0]) ? p[2] : m;
    }
    if (same(p[2], p[3])) {
      const Point2us m = midpoint(p[1], p[3]);
      p[2] = same(m, p[3]) ? p[1] : m;
    }
  }
}

namespace {

// Control values whose cubic passes through v[0..3] at 0, 0.25, 0.75 and 1, solved exactly: the
// ends are v[0] and v[3]; with the Bernstein weights x 64 (27, 27, 9, 1 at 0.25 and 1, 9, 27, 27
// at 0.75) the inner two solve 27 c1 + 9 c2 = A, 9 c1 + 27 c2 = B. An iterative solve stops just
// short of the value, and its truncation would move a straight side by a pixel.
void fitFourPoints(const double v[4], double control[4]) {
  const double a = 64.0 * v[1] - 27.0 * v[0] - v[3];
  const double b = 64.0 * v[2] - v[0] - 27.0 * v[3];
  control[0] = v[0];
  control[1] = (3.0 * a - b) / 72.0;
  control[2] = (3.0 * b - a) / 72.0;
  control[3] = v[3];
}

void fitSide(const double x[4], const double y[4], stPointCbe* out) {
  double cx[4], cy[4];
  fitFourPoints(x, cx);
  fitFourPoints(y, cy);
  for (int k = 0; k < 4; ++k) {
    out->pt[k].x = CbeStoreCoordinate(cx[k]);
    out->pt[k].y = CbeStoreCoordinate(cy[k]);
  }
}

const uint16_t* valuesOf(const stPointCbe& c) { return reinterpret_cast<const uint16_t*>(c.pt); }

}  // namespace

void CbePrimarySampleParameters(int location, double r, double t[4]) {
  switch (location) {
    case 2:
      t[0] = r >= 0.5 ? 0.15 : r;
      t[3] = 1.0 - r <= 0.5 ? 0.85 : 1.0 - r;
      t[1] = t[0] + (t[3] - t[0]) * 0.25;
      t[2] = t[0] + (t[3] - t[0]) * 0.75;
      return;
    case 3:
      t[3] = 1.0;
      if (r >= 0.5) {
        t[0] = 0.15, t[1] = 0.3625, t[2] = 0.7875;
      } else {
        t[0] = r, t[1] = r + (1.0 - r) * 0.25, t[2] = r + (1.0 - r) * 0.75;
      }
      return;
    case 1:
      t[0] = 0.0;
      if (1.0 - r <= 0.5) {
        t[3] = 0.85, t[1] = 0.2125, t[2] = 0.6375;
      } else {
        t[3] = 1.0 - r, t[1] = t[3] * 0.25, t[2] = 3.0 * t[1];
      }
      return;
    default:
      t[0] = 0.0, t[1] = 0.25, t[2] = 0.75, t[3] = 1.0;
  }
}

int CalPrimaryContour(const stStrokeSegmentCbe* segment, double w, stPointCbe* left,
                      stPointCbe* right) {
  const stGlobalRamCbe* block = GetGlobalRam();
  if (block == nullptr) return kCbNoBlock;
  const int style = block->style.currentStyle;
  double t[4];
  // A segment with no length is as short as can be: every location takes its short sampling. Taking
  // r = 0.5 there matches w / 0 for any width and keeps 0 / 0 (no width either) from sampling at NaN.
  const double r = segment->length > 0.0 ? w / segment->length : 0.5;
  CbePrimarySampleParameters(segment->location, r, t);

  stPointCbe repaired = segment->bezier;
  CbeRepairSkeletonEnds(&repaired);
  const Point2us* q = repaired.pt;
  const bool broadNib = (style == 23 || style == 33) &&
                        !(segment->kind == kStrokeLine && ((segment->flags >> 4) & 3) == kDownwardLine);

  double lx[4], ly[4], rx[4], ry[4];
  for (int i = 0; i < 4; ++i) {
    double bx, by;
    GetXY(valuesOf(segment->bezier), t[i], &bx, &by);
    const double sx = CbeStoreCoordinate(bx), sy = CbeStoreCoordinate(by);

    const double u = t[i], s = 1.0 - u;
    const double a = 3.0 * s * s, b = 6.0 * u * s, c = 3.0 * u * u;
    const double dx = a * (q[1].x - q[0].x) + b * (q[2].x - q[1].x) + c * (q[3].x - q[2].x);
    const double dy = a * (q[1].y - q[0].y) + b * (q[2].y - q[1].y) + c * (q[3].y - q[2].y);
    double nx = dy, ny = -dx;
    const double length = std::sqrt(nx * nx + ny * ny);
    if (broadNib) {
      // The nib draws only the part of the normal that lies along it; the length stays, so the
      // side comes closer as the stroke turns toward the nib's direction.
      const double along = nx * kNibX + ny * kNibY;
      nx = along * kNibX;
      ny = along * kNibY;
    }
    if (length < kTinyNormal) {
      lx[i] = i > 0 ? lx[i - 1] : sx;
      ly[i] = i > 0 ? ly[i - 1] : sy;
      rx[i] = i > 0 ? rx[i - 1] : sx;
      ry[i] = i > 0 ? ry[i - 1] : sy;
      continue;
    }
    const double f = segment->widthPercent[i] / 100.0;
    const double ox = f * w * nx / length, oy = f * w * ny / length;
    lx[i] = CbeStoreCoordinate(sx + ox);
    ly[i] = CbeStoreCoordinate(sy + oy);
    rx[i] = CbeStoreCoordinate(sx - ox);
    ry[i] = CbeStoreCoordinate(sy - oy);
  }
  fitSide(lx, ly, left);
  fitSide(rx, ry, right);
  return kCbOk;
}

int CalShortPrimaryContour(const stStrokeSegmentCbe* segment, double w, stPointCbe* first,
                           stPointCbe* second) {
  const Point2us p0 = segment->bezier.pt[0], p3 = segment->bezier.pt[3];
  const double f0 = segment->widthPercent[0] / 100.0, f3 = segment->widthPercent[3] / 100.0;
  const double kx = static_cast<double>(p3.x) - p0.x, ky = static_cast<double>(p3.y) - p0.y;
  const double length = std::sqrt(kx * kx + ky * ky);
  if (length < kTinyNormal) {
    *first = stPointCbe{{p0, p0, p3, p3}};
    *second = *first;
    return 0;
  }
  const double ux = kx / length, uy = ky / length;
  int ax = p0.x, ay = p0.y, ex = p3.x, ey = p3.y;
  if (2.0 * w < length && (CbeGetPixelDensity() + 5) / 10 < length) {
    ax = CbeStoreCoordinate(p0.x + ux * w / 2), ay = CbeStoreCoordinate(p0.y + uy * w / 2);
    ex = CbeStoreCoordinate(p3.x - ux * w / 2), ey = CbeStoreCoordinate(p3.y - uy * w / 2);
  }
  // Ends on one vertical or horizontal line are pulled one pixel apart so that the side is
  // never exactly axis-parallel.
  if (ax == ex && ax != 0) {
    const int step = ux > 0 ? -1 : 1;
    ax += step;
    ex -= step;
  }
  if (ay == ey && ay != 0) {
    const int step = uy > 0 ? -1 : 1;
    ay += step;
    ey -= step;
  }
  const double nx = uy, ny = -ux;
  auto side = [&](double sign, stPointCbe* out) {
    const Point2us s{CbeStoreCoordinate(ax + sign * 0.8 * w * f0 * nx),
                     CbeStoreCoordinate(ay + sign * 0.8 * w * f0 * ny)};
    const Point2us e{CbeStoreCoordinate(ex + sign * 0.8 * w * f3 * nx),
                     CbeStoreCoordinate(ey + sign * 0.8 * w * f3 * ny)};
    out->pt[0] = s;
    out->pt[1] = {static_cast<uint16_t>((2 * s.x + e.x) / 3), static_cast<uint16_t>((2 * s.y + e.y) / 3)};
    out->pt[2] = {static_cast<uint16_t>((s.x + 2 * e.x) / 3), static_cast<uint16_t>((s.y + 2 * e.y) / 3)};
    out->pt[3] = e;
  };
  side(1.0, first);
  side(-1.0, second);
  return 1;
}

void CalculateBezierNormal(const stPointCbe* cubic, float directions[8]) {
  float leg[3][2];
  for (int k = 0; k < 3; ++k) {
    leg[k][0] = static_cast<float>(cubic->pt[k + 1].x) - cubic->pt[k].x;
    leg[k][1] = static_cast<float>(cubic->pt[k + 1].y) - cubic->pt[k].y;
    normalized2f(&leg[k][0], &leg[k][1]);
  }
  directions[0] = leg[0][0], directions[1] = leg[0][1];
  for (int k = 1; k <= 2; ++k) {
    float x = leg[k - 1][0] + leg[k][0], y = leg[k - 1][1] + leg[k][1];
    normalized2f(&x, &y);
    directions[2 * k] = x, directions[2 * k + 1] = y;
  }
  directions[6] = leg[2][0], directions[7] = leg[2][1];
}

int CalPrimaryContour_new(const stStrokeSegmentCbe* segment, float w, stPointCbe* left,
                          stPointCbe* right) {
  if (GetGlobalRam() == nullptr) return kCbNoBlock;
  const stPointCbe& skeleton = segment->bezier;
  const int code = CbeCubicShapeCode(&skeleton);
  float tangent[8];
  CalculateBezierNormal(&skeleton, tangent);
  for (int i = 0; i < 4; ++i) {
    const float px = skeleton.pt[i].x, py = skeleton.pt[i].y;
    const float ox = w * tangent[2 * i + 1], oy = -w * tangent[2 * i];
    left->pt[i] = {CbeStoreCoordinate(px + ox), CbeStoreCoordinate(py + oy)};
    right->pt[i] = {CbeStoreCoordinate(px - ox), CbeStoreCoordinate(py - oy)};
  }
  if (code != 9 && code != 10) return kCbOk;
  // The inner points of a cubic bulging to one side are drawn toward a point 2w beyond the
  // chord's midpoint on that side, by at most w, so that the inner side does not fold.
  const Point2us p0 = skeleton.pt[0], p3 = skeleton.pt[3];
  const float mx = (p0.x + p3.x) / 2, my = (p0.y + p3.y) / 2;
  float hx = static_cast<float>((p3.y - p0.y) / 2), hy = static_cast<float>(-(p3.x - p0.x) / 2);
  normalized2f(&hx, &hy);
  const float sign = code == 9 ? -1.0f : 1.0f;
  const float tx = mx + sign * 2.0f * w * hx, ty = my + sign * 2.0f * w * hy;
  for (int i = 1; i <= 2; ++i) {
    const float px = skeleton.pt[i].x, py = skeleton.pt[i].y;
    const float dist = std::sqrt((tx - px) * (tx - px) + (ty - py) * (ty - py));
    const float share = dist > w ? w / dist : 1.0f;
    const Point2us moved{CbeStoreCoordinate(px + share * (tx - px)),
                         CbeStoreCoordinate(py + share * (ty - py))};
    (code == 9 ? right : left)->pt[i] = moved;
  }
  return kCbOk;
}
