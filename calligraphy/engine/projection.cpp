// Keystone projections.
#include "projection.h"

#include "calligraphy/engine/coordinate.h"
#include "point_utils.h"

namespace {

// Integer quotient with the projection's rules for the divisors 0 and -1. The operands are
// 64-bit: a product of two u16 differences does not fit an int.
int64_t edgeQuotient(int64_t dividend, int64_t divisor) {
  if (divisor == 0) return dividend < 0 ? 1 : -1;
  if (divisor == -1) return -dividend;
  return dividend / divisor;
}

stPointCbe quad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  stPointCbe q;
  q.pt[0] = {static_cast<uint16_t>(x0), static_cast<uint16_t>(y0)};
  q.pt[1] = {static_cast<uint16_t>(x1), static_cast<uint16_t>(y1)};
  q.pt[2] = {static_cast<uint16_t>(x2), static_cast<uint16_t>(y2)};
  q.pt[3] = {static_cast<uint16_t>(x3), static_cast<uint16_t>(y3)};
  return q;
}

// Applies CalcProjectCoord to every point of the list, with the walk rules of ApplyMatrix.
void projectList(uint16_t* list, long values, const stPointCbe& from, const stPointCbe& to) {
  for (long i = 0; i + 1 < values; i += 2) {
    if (list[i] == 0xFFFF) {
      if (list[i + 1] == 0) continue;
      break;
    }
    double x = 0.0, y = 0.0;
    CalcProjectCoord(&from, &to, list[i], list[i + 1], &x, &y);
    list[i] = CbeStoreCoordinate(x);
  }
}

}  // namespace

int CalcProjectCoord(const stPointCbe* from, const stPointCbe* to, int x, int y, double* outX,
                     double* outY) {
  const Point2us* t = to->pt;
  const int64_t left = edgeQuotient((int64_t{y} - t[0].y) * (int64_t{t[3].x} - t[0].x),
                                    int64_t{t[3].y} - t[0].y);
  const int64_t right = edgeQuotient((int64_t{y} - t[1].y) * (int64_t{t[2].x} - t[1].x),
                                     int64_t{t[2].y} - t[1].y);
  const double xl = static_cast<double>(t[0].x + left);
  const double xr = static_cast<double>(t[1].x + right);
  const double span = static_cast<double>(from->pt[2].x) - from->pt[3].x;
  *outX = xl + (xr - xl) * (x - static_cast<double>(from->pt[3].x)) / span;
  *outY = y;
  return static_cast<int>(right);
}

void ApplyProject_2(uint16_t* list, long values, unsigned short inset) {
  // The box is taken over values / 2 values, the first half of the list's pairs; points of the
  // second half that lie outside it follow the edges of the trapezoid beyond its corners.
  stBoundBoxCbe box;
  ComputeBoundBox(&box, list, static_cast<int>(values / 2));
  const int width = box.maxX - box.minX;
  const int f = 2 * inset < width ? inset : width / 4;
  const stPointCbe from = quad(box.minX, box.minY, box.maxX, box.minY, box.maxX, box.maxY,
                               box.minX, box.maxY);
  const stPointCbe to = quad(box.minX + f, box.minY, box.maxX - f, box.minY, box.maxX, box.maxY,
                             box.minX, box.maxY);
  projectList(list, values, from, to);
}

void ApplyProject_1(uint16_t* list, long values, unsigned short width, unsigned short topWidth) {
  // Here the box's height is taken over the whole list.
  stBoundBoxCbe box;
  ComputeBoundBox(&box, list, static_cast<int>(values));
  const int margin = (width - topWidth) / 2;
  const stPointCbe from = quad(0, box.minY, width, box.minY, width, box.maxY, 0, box.maxY);
  const stPointCbe to = quad(margin, box.minY, width - margin, box.minY, width, box.maxY, 0,
                             box.maxY);
  projectList(list, values, from, to);
}
