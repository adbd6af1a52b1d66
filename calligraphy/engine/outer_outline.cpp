// Outer outline and dot outline.
#include "outer_outline.h"

#include <cmath>
#include <cstring>

#include "calligraphy/engine/coordinate.h"
#include "cubic_shape.h"
#include "calligraphy/engine/mem_pool.h"
#include "point_utils.h"

namespace {

constexpr unsigned kScratchBytes = 64;
constexpr unsigned kOutlineBlockBytes = 8192;
static_assert(kCbOutlineBlockPoints * sizeof(Point2us) == kOutlineBlockBytes, "block of points");
constexpr uint16_t kSeparatorY = 7;

bool same(const Point2us& p, uint16_t x, uint16_t y) { return p.x == x && p.y == y; }

// Walks the closed outline from start in the direction of Step until a point differs from (x, y).
// If all n points are equal it ends on the last one visited, so the walk is bounded and the caller
// then gets a zero direction.
template <int Step>
void nonequal(uint16_t* outX, uint16_t* outY, const Point2us* outline, int n, uint16_t x,
              uint16_t y, int start) {
  if (n <= 0) {
    *outX = x, *outY = y;
    return;
  }
  // Brings any start into 0 to n - 1, negative ones included: -1 with n = 8 becomes 7.
  int k = ((start % n) + n) % n;
  for (int m = 0; m < n; ++m, k = (k + Step + n) % n) {
    if (!same(outline[k], x, y) || m == n - 1) break;
  }
  *outX = outline[k].x;
  *outY = outline[k].y;
}

}  // namespace

void GetPrevNonequalPoint(uint16_t* outX, uint16_t* outY, const Point2us* outline, int n,
                          uint16_t x, uint16_t y, int start) {
  nonequal<-1>(outX, outY, outline, n, x, y, start);
}

void GetNextNonequalPoint(uint16_t* outX, uint16_t* outY, const Point2us* outline, int n,
                          uint16_t x, uint16_t y, int start) {
  nonequal<1>(outX, outY, outline, n, x, y, start);
}

// Computes where one point lands when the outline is offset by b, reading the neighbours from
// outline. The results must therefore go to separate storage until every point is done, or later
// points would be measured against moved ones. The end points of a cubic always move along the
// normal; its inner points do so unless the code is 5 or 7.
void MovePoint(uint16_t* x, uint16_t* y, const Point2us* outline, int n, int index, uint16_t b,
               int code) {
  const Point2us p = outline[index];
  const int corner = index % 4;
  if (corner == 0 || corner == 3 || (code != 5 && code != 7)) {
    // Neighbouring cubics can repeat their shared point, so equal neighbours are passed over; they
    // would give a direction of zero length.
    uint16_t ax, ay, cx, cy;
    GetPrevNonequalPoint(&ax, &ay, outline, n, p.x, p.y, index - 1);
    GetNextNonequalPoint(&cx, &cy, outline, n, p.x, p.y, index + 1);
    float d1x = static_cast<float>(p.x) - ax, d1y = static_cast<float>(p.y) - ay;
    float d2x = static_cast<float>(cx) - p.x, d2y = static_cast<float>(cy) - p.y;
    float nx, ny;
    if (d1x * d2y - d1y * d2x == 0.0f && d1x * d2x + d1y * d2y < 0.0f) {
      // The outline turns back on itself: the unit directions cancel, their difference does not.
      nx = d2x - d1x, ny = d2y - d1y;
    } else {
      // Unit lengths give both sides equal weight, however long each is. For directions (1, 0) and
      // (0, 1) with b = 10 the point moves by (7, -7); on a straight run along +x it moves by (0,
      // -10).
      normalized2f(&d1x, &d1y);
      normalized2f(&d2x, &d2y);
      nx = d1x + d2x, ny = d1y + d2y;
    }
    normalized2f(&nx, &ny);
    *x = CbeStoreCoordinate(p.x + std::trunc(b * ny));
    *y = CbeStoreCoordinate(p.y - std::trunc(b * nx));
    return;
  }
  // An inner point of a cubic that bulges to the side of positive cross products: it moves by at
  // most b toward a point far out on that side of the chord's midpoint.
  const Point2us p0 = outline[index - corner], p3 = outline[index - corner + 3];
  const int mx = (p0.x + p3.x) / 2, my = (p0.y + p3.y) / 2;
  // Half the chord turned by a right angle. For a chord from (0, 0) to (100, 0) and b = 10 this is
  // (0, -50), which puts the target at (50, -1000).
  const int hx = (p3.y - p0.y) / 2, hy = -(p3.x - p0.x) / 2;
  const double tx = mx + 2.0 * b * hx - p.x, ty = my + 2.0 * b * hy - p.y;
  const double distance = std::sqrt(tx * tx + ty * ty);
  // A target within b is reached exactly, which also keeps a zero distance out of the division.
  const double share = distance > b ? b / distance : 1.0;
  *x = CbeStoreCoordinate(std::trunc(p.x + share * tx));
  *y = CbeStoreCoordinate(std::trunc(p.y + share * ty));
}

// Looks for a marker at every fourth point only, so outlines must consist of whole cubics of four
// points. Two cubics and their marker give 9, a marker at the start gives 1, and no marker gives
// maxPoints.
int GetContourPointCount(const Point2us* outline, int maxPoints) {
  int k = 0;
  while (k < maxPoints && !IsCbMarker(outline[k])) k += 4;
  return k < maxPoints ? k + 1 : maxPoints;
}

// The length is reported through copied even when nothing is copied, so that the caller can step
// over what it did not get.
int CopyOneContour(Point2us* dest, int destPoints, const Point2us* source, int sourcePoints,
                   int* copied) {
  const int length = GetContourPointCount(source, sourcePoints);
  *copied = length;
  if (length <= 1 || length > destPoints) return 0;
  std::memcpy(dest, source, static_cast<size_t>(length) * sizeof(Point2us));
  return 1;
}

// Appends an offset copy of each outline behind the original list and joins both into one list.
// byteCount must include the old end marker on entry and covers the new one on success. All pool
// blocks are given back in reverse order of taking.
int CbAnalyzeDengJuOutline(stGlobalRamCbe* block, uint16_t* list, int* byteCount,
                           size_t capacityBytes) {
  if (block == nullptr) return kCbNoBlock;
  void* scratch = nullptr;
  void* buffer = nullptr;
  unsigned taken = static_cast<unsigned>(cb_malloc_new(&scratch, kScratchBytes));
  if (scratch == nullptr) return kCbPoolExhausted;
  taken += static_cast<unsigned>(cb_malloc_new(&buffer, kOutlineBlockBytes));
  if (buffer == nullptr) {
    cb_free(taken);
    return kCbNoBlock;
  }
  auto* outline = static_cast<Point2us*>(buffer);
  // The offset is a fifth of the pixel density, cut to whole units: 52 gives 10, and a density
  // below 5 gives no offset.
  const uint16_t b = static_cast<uint16_t>(std::trunc(0.2 * block->settings.pixelDensity));

  auto* points = reinterpret_cast<Point2us*>(list);
  const int listPoints = *byteCount / 4;             // the end marker included
  const int roomPoints = static_cast<int>(capacityBytes / 4);
  int r = 0;
  // Copies are written from the old end onward while reading stops at listPoints, so the loop
  // never picks up its own output.
  int w = listPoints;
  int result = kCbOk;
  // The list must keep room for its new end marker.
  if (listPoints <= 0 || roomPoints < listPoints + 1) {
    cb_free(taken);
    return kCbListFull;
  }
  while (r < listPoints) {
    int length = 0;
    if (!CopyOneContour(outline, kCbOutlineBlockPoints, points + r, listPoints - r, &length)) {
      // At a marker, or an outline longer than a block: no copy for it.
      r += length > 1 ? length : 1;
      continue;
    }
    // The extra point is reserved for the end marker, so the list can still be closed after
    // stopping here, with the copies made so far kept.
    if (w + length + 1 > roomPoints) {
      result = kCbListFull;
      break;
    }
    void* movedBlock = nullptr;
    const int movedTaken = cb_malloc_new(&movedBlock, kOutlineBlockBytes);
    if (movedBlock == nullptr) break;
    auto* moved = static_cast<Point2us*>(movedBlock);
    const int n = length - 1;  // the marker stays as it is
    int code = 0;
    for (int j = 0; j < n; ++j) {
      // The shape code belongs to a whole cubic, so it is computed at its first point and reused
      // for the other three.
      if (j % 4 == 0) code = CbeCubicShapeCode(reinterpret_cast<const stPointCbe*>(outline + j));
      MovePoint(&moved[j].x, &moved[j].y, outline, n, j, b, code);
    }
    std::memcpy(outline, moved, static_cast<size_t>(n) * sizeof(Point2us));
    cb_free(static_cast<unsigned>(movedTaken));
    // The length includes the marker, which was copied along with the outline and so closes the
    // moved copy too.
    std::memcpy(points + w, outline, static_cast<size_t>(length) * sizeof(Point2us));
    r += length;
    w += length;
  }
  // For 18 old points and 18 copied ones, w is 36 and the byte count grows by 76, from 72 to 148,
  // or 37 points.
  points[w] = {kCbMarkerX, kCbListEndY};
  // The old end marker becomes a separator, so that the list runs on into the copies.
  points[listPoints - 1].y = kSeparatorY;
  *byteCount += 4 * (w - listPoints) + 4;
  cb_free(taken);
  return result;
}

// Draws a circle of diameter a around the first point; further points are ignored. With no points
// it returns 1 and leaves out and outBytes untouched.
int CreateCircleContour(uint16_t* out, int* outBytes, int a, const uint16_t* points, int pointCount,
                        size_t capacityBytes) {
  if (pointCount <= 0) return 1;
  constexpr int kValues = 36;
  if (capacityBytes < kValues * sizeof(uint16_t)) return kCbListFull;
  const int cx = points[0], cy = points[1];
  // Radius and handle are kept at 1 or more, so a tiny a still gives a visible shape. For a = 20
  // the radius is 10 and the handle 5.
  int r = a / 2;
  if (r < 1) r = 1;
  // 0.5522 x r: the handle length that makes four cubics a close circle.
  int k = static_cast<int>(r * 0.5522);
  if (k < 1) k = 1;
  auto c = [](int v) { return CbeStoreCoordinate(v); };
  // Four cubics of four points, each starting on the end point of the one before, then two
  // markers: 18 points in 72 bytes.
  const uint16_t values[kValues] = {
      c(cx + r), c(cy),     c(cx + r), c(cy + k), c(cx + k), c(cy + r), c(cx),     c(cy + r),
      c(cx),     c(cy + r), c(cx - k), c(cy + r), c(cx - r), c(cy + k), c(cx - r), c(cy),
      c(cx - r), c(cy),     c(cx - r), c(cy - k), c(cx - k), c(cy - r), c(cx),     c(cy - r),
      c(cx),     c(cy - r), c(cx + k), c(cy - r), c(cx + r), c(cy - k), c(cx + r), c(cy),
      kCbMarkerX, kCbStrokeEndY, kCbMarkerX, kCbListEndY};
  std::memcpy(out, values, sizeof values);
  *outBytes = static_cast<int>(sizeof values);
  return 0;
}
