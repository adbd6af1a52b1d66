// The five pen simulations. Steps are walked pixel by pixel along their major axis in integer
// arithmetic; the crayon and the zen brush reseed the engine's generator from the step's end
// point, so the same call always scatters the same ink.
#include "pen_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calligraphy/engine/coordinate.h"
#include "pool_scratch.h"
#include "random.h"

namespace {

constexpr double kPi = 3.1415927410125732;       // pi in single precision
constexpr double kHalfPi = 1.5707963705062866;
constexpr uint16_t kMarker = 0xFFFF;

struct Pt {
  int x, y;
};
bool operator==(Pt a, Pt b) { return a.x == b.x && a.y == b.y; }

// The stroke being written: the run of non-marker pairs at the list's end.
struct CurrentStroke {
  int k = 0;          // its number of points
  const uint16_t* last = nullptr;  // its last pair
  Pt at(int back) const {  // back = 0: P1, 1: P0, 2: the pair before P0, ...
    return {last[-2 * back], last[-2 * back + 1]};
  }
};

CurrentStroke currentStroke(const uint16_t* points, int pointCount) {
  CurrentStroke s;
  if (points == nullptr || pointCount <= 0) return s;
  s.last = points + 2 * (static_cast<size_t>(pointCount) - 1);
  for (int i = pointCount - 1; i >= 0 && points[2 * i] != kMarker; --i) ++s.k;
  return s;
}

uint16_t* state(stGlobalRamCbe* block) { return block->style.penSimState; }
void setState(stGlobalRamCbe* block, int distance, uint16_t width) {
  state(block)[0] = static_cast<uint16_t>(distance);
  state(block)[1] = width;
}

double baseWidth(const stGlobalRamCbe* block, int size) {
  return size * 0.01 * block->settings.pixelDensity;
}

// The step from P0 to P1 in the city-block metric, as a u16.
uint16_t stepLength(Pt p0, Pt p1) {
  return static_cast<uint16_t>(std::abs(p1.x - p0.x) + std::abs(p1.y - p0.y));
}

// How the speed changes a width: the pen, crayon and zen brush react to any change of the step
// length, the writing brush and the pen tip only to a change of more than 2 or 3 pixels.
enum class Reaction { kAnyChange, kBeyondTolerance };

// The width of the newest step with the flag set: the last width one pixel thinner for a faster
// step, one thicker for a slower one, within [low, high] (the upper bound tested first).
uint16_t speedWidth(const stGlobalRamCbe* block, uint16_t distance, Reaction reaction,
                    uint16_t low, uint16_t high) {
  const int last = block->style.penSimState[0];
  uint16_t w = block->style.penSimState[1];
  if (reaction == Reaction::kAnyChange) {
    if (distance > last) w = static_cast<uint16_t>(w - 1);
    else if (distance < last) w = static_cast<uint16_t>(w + 1);
  } else {
    if (distance > last + 2) w = static_cast<uint16_t>(w - 1);
    else if (last > 3 && distance < last - 3) w = static_cast<uint16_t>(w + 1);
  }
  if (w > high) return high;
  if (w < low) return low;
  return w;
}

uint16_t speedWidthAroundWs(const stGlobalRamCbe* block, uint16_t distance, Reaction reaction,
                            double ws) {
  return speedWidth(block, distance, reaction, CbeStoreCoordinate(0.5 * ws), CbeStoreCoordinate(2.0 * ws));
}

// Calls visit(x, y) for the pixels i = 0, every, 2 every, ... of the step from p0 to p1, up to
// but excluding p1; stops early when visit returns false. Returns the number of pixels visited.
template <typename Visit>
int walkStep(Pt p0, Pt p1, int every, Visit visit) {
  const int dx = std::abs(p1.x - p0.x), dy = std::abs(p1.y - p0.y);
  const bool alongX = dy < dx;
  const int length = alongX ? dx : dy;
  const int minorLength = alongX ? dy : dx;
  const int m0 = alongX ? p0.x : p0.y, minor0 = alongX ? p0.y : p0.x;
  const int majorStep = (alongX ? p1.x >= p0.x : p1.y >= p0.y) ? 1 : -1;
  const bool minorRises = alongX ? p1.y > p0.y : p1.x > p0.x;
  int visited = 0;
  for (int i = 0; i < length; i += every) {
    const int64_t scaled = static_cast<int64_t>(minor0) * length +
                           (minorRises ? 1 : -1) * static_cast<int64_t>(i) * minorLength;
    const int minor = static_cast<int>(scaled / length);
    const int major = m0 + majorStep * i;
    ++visited;
    if (!(alongX ? visit(major, minor) : visit(minor, major))) break;
  }
  return visited;
}

int everySecondCount(Pt p0, Pt p1) {
  const int length = std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
  return ((length - 1) >> 1) + 1;
}

// A coordinate plus an offset, pinned to 0 where the 16-bit sum reads negative.
uint16_t pinned(int coordinate, int offset) {
  const int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(coordinate + offset));
  return sum < 0 ? 0 : static_cast<uint16_t>(sum);
}

uint16_t* writeGrains(uint16_t* out, Pt q, const int16_t offsets[100]) {
  for (int j = 0; j < 50; ++j) {
    *out++ = pinned(q.x, offsets[2 * j]);
    *out++ = pinned(q.y, offsets[2 * j + 1]);
  }
  return out;
}

uint16_t* writeBristles(uint16_t* out, unsigned size, const int16_t centres[100], const double angles[50]) {
  for (int j = 0; j < 50; ++j) {
    DrawZenBrushBristle(size, static_cast<uint16_t>(centres[2 * j]), static_cast<uint16_t>(centres[2 * j + 1]),
                        angles[j], out, out + 1, out + 2, out + 3);
    out += 4;
  }
  return out;
}

// The newest step of the crayon and the zen brush: the generator seeded from P1, then every
// second pixel q inked by ink(previous pixel, q, at), bytesPerPixel each, as many as the room
// holds. A finished step stores its length and width. Returns the bytes written.
template <typename Ink>
int inkEverySecondPixel(stGlobalRamCbe* block, Pt p0, Pt p1, uint16_t width, int capacity,
                        int bytesPerPixel, uint16_t* out, Ink ink) {
  cb_srand(static_cast<uint32_t>(p1.y) * 8000u + static_cast<uint32_t>(p1.x));
  uint16_t* cursor = out;
  int written = 0;
  Pt previous = p0;
  walkStep(p0, p1, 2, [&](int x, int y) {
    if (bytesPerPixel * (written + 1) > capacity) return false;
    cursor = ink(previous, Pt{x, y}, cursor);
    previous = {x, y};
    ++written;
    return true;
  });
  if (written == everySecondCount(p0, p1)) setState(block, stepLength(p0, p1), width);
  return bytesPerPixel * written;
}

// What every call starts from: the current stroke, the base width and the room of out.
struct CallStart {
  CurrentStroke stroke;
  double ws;
  uint16_t base;
  int capacity;
};
CallStart startCall(const uint16_t* points, int pointCount, int size, const stGlobalRamCbe* block,
                    const int* outBytes) {
  const double ws = baseWidth(block, size);
  return {currentStroke(points, pointCount), ws, CbeStoreCoordinate(ws), *outBytes};
}

}  // namespace

int SimulatePen(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                uint16_t* out, int* outBytes) {
  const CurrentStroke s = currentStroke(points, pointCount);
  const double ws = baseWidth(block, size);
  const uint16_t base = CbeStoreCoordinate(ws);
  if (s.k == 0) {
    setState(block, 0, base);
    out[0] = 2;
    out[1] = 0;
    *outBytes = 2;
    return 0;
  }
  const Pt p1 = s.at(0);
  Pt older[3] = {p1, p1, p1};  // P0, the pair before it, the one before that
  uint16_t width = base;
  if (s.k >= 2) {
    older[0] = older[1] = older[2] = s.at(1);
    if (s.k >= 3) older[1] = older[2] = s.at(2);
    if (s.k >= 4) older[2] = s.at(3);
    const uint16_t distance = stepLength(older[0], p1);
    if (flag != 0 && s.k >= 3) width = speedWidthAroundWs(block, distance, Reaction::kAnyChange, ws);
    setState(block, distance, width);
  }
  out[0] = 20;
  out[1] = width;
  out[2] = static_cast<uint16_t>(p1.x);
  out[3] = static_cast<uint16_t>(p1.y);
  for (int j = 0; j < 3; ++j) {
    out[4 + 2 * j] = static_cast<uint16_t>(older[j].x);
    out[5 + 2 * j] = static_cast<uint16_t>(older[j].y);
  }
  *outBytes = 20;
  return 0;
}

int SimulateWritingBrush(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                         uint16_t* out, int* outBytes) {
  const CurrentStroke s = currentStroke(points, pointCount);
  const double ws = baseWidth(block, size);
  const uint16_t base = CbeStoreCoordinate(ws);
  const int capacity = *outBytes;
  if (s.k <= 1) {
    setState(block, 0, base);
    out[0] = 0;
    out[1] = base;
    if (s.k == 0) {
      *outBytes = 4;
      return 0;
    }
    out[2] = static_cast<uint16_t>(s.at(0).x);
    out[3] = static_cast<uint16_t>(s.at(0).y);
    *outBytes = 4;
    return 0;
  }
  const Pt p1 = s.at(0), p0 = s.at(1);
  const uint16_t distance = stepLength(p0, p1);
  uint16_t width = base;
  if (flag != 0) {
    width = s.k == 2 ? block->style.penSimState[1]
                     : speedWidthAroundWs(block, distance, Reaction::kBeyondTolerance, ws);
  }
  *outBytes = 0;
  if (p0 == p1) return 0;
  // The header and each pixel are written only where they fit in the room given.
  if (capacity < 4) return 0;
  out[0] = 0;
  out[1] = width;
  const int length = std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
  int pairBytes = 0;
  walkStep(p0, p1, 1, [&](int x, int y) {
    if (4 + pairBytes + 4 > capacity) return false;
    out[2 + pairBytes / 2] = static_cast<uint16_t>(x);
    out[3 + pairBytes / 2] = static_cast<uint16_t>(y);
    pairBytes += 4;
    return true;
  });
  *outBytes = pairBytes;
  if (pairBytes == 4 * length) setState(block, distance, width);
  return 0;
}

int SimulateCrayon(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                   uint16_t* out, int* outBytes) {
  const CallStart c = startCall(points, pointCount, size, block, outBytes);
  *outBytes = 0;
  if (c.stroke.k == 0) {
    setState(block, 0, c.base);
    return 0;
  }
  CbePoolScratch scratch;
  auto* offsets = static_cast<int16_t*>(scratch.take(200));
  if (offsets == nullptr) return 0;  // no scratch: no ink, the state as it was
  const Pt p1 = c.stroke.at(0);
  if (c.stroke.k == 1) {
    if (c.capacity < 200) return 0;
    ScatterCrayonGrains(offsets, c.base);
    writeGrains(out, p1, offsets);
    *outBytes = 200;
    return 0;
  }
  const Pt p0 = c.stroke.at(1);
  const uint16_t width =
      flag != 0 ? speedWidthAroundWs(block, stepLength(p0, p1), Reaction::kAnyChange, c.ws) : c.base;
  if (p0 == p1) {
    setState(block, 0, width);
    return 0;
  }
  *outBytes = inkEverySecondPixel(block, p0, p1, width, c.capacity, 200, out, [&](Pt, Pt q, uint16_t* at) {
    ScatterCrayonGrains(offsets, width);
    return writeGrains(at, q, offsets);
  });
  return 0;
}

void ScatterCrayonGrains(int16_t offsets[100], int r) {
  const double floor = r >> 2;
  for (int j = 0; j < 50; ++j) {
    const int a = cb_rand();
    const int b = cb_rand();
    double rho = r * a / 32767.0;
    if (rho < floor) rho = floor;
    const double phi = 2.0 * kPi * b / 32767.0;
    offsets[2 * j] = static_cast<int16_t>(static_cast<int>(rho * std::cos(phi)));
    offsets[2 * j + 1] = static_cast<int16_t>(static_cast<int>(rho * std::sin(phi)));
  }
}

void MakePenTipStamp(stPenTipStampCbe* stamp, int point, unsigned size) {
  static const int kCorners[6][2] = {{20, 10}, {57, 24}, {72, 29}, {60, 50}, {41, 49}, {34, 41}};
  const double scale = size / 57.0;
  const uint16_t px = static_cast<uint16_t>(point & 0xFFFF);
  const uint16_t py = static_cast<uint16_t>((static_cast<unsigned>(point) >> 16) & 0xFFFF);
  const uint16_t ox = CbeStoreCoordinate(scale * kCorners[0][0]);
  const uint16_t oy = CbeStoreCoordinate(scale * kCorners[0][1]);
  for (int j = 0; j < 6; ++j) {
    stamp->corners[2 * j] = static_cast<uint16_t>(px + CbeStoreCoordinate(scale * kCorners[j][0]) - ox);
    stamp->corners[2 * j + 1] = static_cast<uint16_t>(py + CbeStoreCoordinate(scale * kCorners[j][1]) - oy);
  }
  const uint16_t scaled = CbeStoreCoordinate(scale * 57.0);
  stamp->scaledSize = scaled == 0 ? 1 : scaled;
}

namespace {

// The stamp's outline: (T0, T1, T2, T3), (T3, T4, T5, T0), the contour close. 18 values.
uint16_t* writeStamp(uint16_t* out, Pt p, unsigned size) {
  stPenTipStampCbe stamp;
  MakePenTipStamp(&stamp, (p.x & 0xFFFF) | (p.y << 16), size);
  const uint16_t* t = stamp.corners;
  const int order[8] = {0, 1, 2, 3, 3, 4, 5, 0};
  for (int j : order) {
    *out++ = t[2 * j];
    *out++ = t[2 * j + 1];
  }
  *out++ = kMarker;
  *out++ = 0;
  return out;
}

void writeListEnd(uint16_t* out) {
  out[0] = kMarker;
  out[1] = kMarker;
}

}  // namespace

int SimulatePenTip(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                   uint16_t* out, int* outBytes) {
  const CurrentStroke s = currentStroke(points, pointCount);
  const uint16_t base = static_cast<uint16_t>(size);
  const int capacity = *outBytes;
  if (s.k == 0) {
    setState(block, 0, base);
    writeListEnd(out);
    *outBytes = 4;
    return 0;
  }
  const Pt p1 = s.at(0);
  // A stamp and the list end take 40 bytes; with less room only the list end is written.
  if (s.k == 1) {
    if (capacity < 40) {
      writeListEnd(out);
      *outBytes = 4;
      return 0;
    }
    writeListEnd(writeStamp(out, p1, base));
    *outBytes = 40;
    setState(block, 0, base);
    return 0;
  }
  const Pt p0 = s.at(1);
  const uint16_t distance = stepLength(p0, p1);
  uint16_t width = base;
  if (flag != 0) {
    if (s.k == 2) {
      width = block->style.penSimState[1];
    } else {
      width = speedWidth(block, distance, Reaction::kBeyondTolerance, static_cast<uint16_t>(size >> 1),
                         static_cast<uint16_t>(2 * size));
      if (width < 3) width = 3;  // a nib never thinner than 3 pixels
    }
  }
  if (p0 == p1 || capacity < 40) {
    writeListEnd(out);
    *outBytes = 4;
    return 0;
  }
  uint16_t* cursor = out;
  int written = 0;
  walkStep(p0, p1, 1, [&](int x, int y) {
    if (written > 0 && written + 39 >= capacity) return false;
    cursor = writeStamp(cursor, {x, y}, width);
    written += 36;
    return true;
  });
  writeListEnd(cursor);
  *outBytes = written + 4;
  const int length = std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
  if (written == 36 * length) setState(block, distance, width);
  return 0;
}

void ScatterZenBrushCentres(int x0, int y0, int x1, int y1, int16_t centres[100]) {
  const double gap = std::hypot(double(x1) - x0, double(y1) - y0);
  for (int j = 0; j < 50; ++j) {
    int ox = 0, oy = 0;
    if (gap >= 0.0001) {
      const int a = cb_rand();
      const int b = cb_rand();
      const double rho = gap * a / 32767.0;
      const double phi = 2.0 * kPi * b / 32767.0;
      ox = static_cast<int>(rho * std::cos(phi));
      oy = static_cast<int>(rho * std::sin(phi));
    }
    centres[2 * j] = static_cast<int16_t>(static_cast<uint16_t>(x1 + ox));
    centres[2 * j + 1] = static_cast<int16_t>(static_cast<uint16_t>(y1 + oy));
  }
}

void JitterZenBrushAngles(int x0, int y0, int x1, int y1, double angles[50]) {
  for (int j = 0; j < 50; ++j) angles[j] = 0.0;
  if (x0 == x1 && y0 == y1) return;
  double base;
  if (x0 == x1) {
    base = y1 > y0 ? -kHalfPi : kHalfPi;
  } else if (y0 == y1) {
    base = 0.0;
  } else {
    const int dx = x1 - x0, dy = y1 - y0;
    base = std::atan(std::fabs(double(dy)) / std::fabs(double(dx)));
    if (static_cast<int64_t>(dx) * dy > 0) base = -base;
  }
  bool add = true;
  for (int j = 0; j < 50; ++j) {
    angles[j] = base;
    const int r = cb_rand();
    double change = 0.0;
    if (r <= 2046) change = kHalfPi;
    else if (r <= 4094) change = 0.7853981852531433;
    else if (r <= 8190) change = 0.39269909262657166;
    else if (r <= 16382) change = 0.19634954631328583;
    if (change == 0.0) continue;
    angles[j] += add ? change : -change;
    add = !add;
  }
}

void DrawZenBrushBristle(unsigned size, int centreX, int centreY, double angle, uint16_t* xPlus,
                         uint16_t* yPlus, uint16_t* xMinus, uint16_t* yMinus) {
  const double h = size * 0.125;
  const double ex = centreX + h * std::cos(angle), ey = centreY + h * std::sin(angle);
  const double fx = 2.0 * centreX - ex, fy = 2.0 * centreY - ey;
  *xPlus = ex > 0.0 ? CbeStoreCoordinate(ex) : static_cast<uint16_t>(centreX);
  *yPlus = ey > 0.0 ? CbeStoreCoordinate(ey) : static_cast<uint16_t>(centreY);
  *xMinus = fx > 0.0 ? CbeStoreCoordinate(fx) : static_cast<uint16_t>(centreX);
  *yMinus = fy > 0.0 ? CbeStoreCoordinate(fy) : static_cast<uint16_t>(centreY);
}

int SimulateZenBrush(uint16_t* points, int pointCount, int size, int flag, stGlobalRamCbe* block,
                     uint16_t* out, int* outBytes) {
  const CallStart c = startCall(points, pointCount, size, block, outBytes);
  *outBytes = 0;
  if (c.stroke.k == 0) {
    setState(block, 0, c.base);
    return 0;
  }
  CbePoolScratch scratch;
  auto* centres = static_cast<int16_t*>(scratch.take(200));
  auto* angles = static_cast<double*>(scratch.take(400));
  if (centres == nullptr || angles == nullptr) return 0;  // no scratch: no ink, the state as it was
  for (int j = 0; j < 100; ++j) centres[j] = 0;
  for (int j = 0; j < 50; ++j) angles[j] = 0.0;
  const unsigned bristleSize = static_cast<unsigned>(size);
  // 50 bristles about q, scattered from the previous sample p.
  auto bristles = [&](Pt p, Pt q, uint16_t* at) {
    ScatterZenBrushCentres(p.x, p.y, q.x, q.y, centres);
    JitterZenBrushAngles(p.x, p.y, q.x, q.y, angles);
    return writeBristles(at, bristleSize, centres, angles);
  };
  const Pt p1 = c.stroke.at(0);
  if (c.stroke.k == 1) {
    if (c.capacity < 400) return 0;
    bristles(p1, p1, out);
    *outBytes = 400;
    return 0;
  }
  const Pt p0 = c.stroke.at(1);
  // The width only travels in the state; the bristles keep the size.
  const uint16_t width =
      flag != 0 ? speedWidthAroundWs(block, stepLength(p0, p1), Reaction::kAnyChange, c.ws) : c.base;
  if (p0 == p1) {
    if (c.capacity < 400) return 0;
    bristles(p0, p1, out);
    *outBytes = 400;
    setState(block, 0, width);
    return 0;
  }
  *outBytes = inkEverySecondPixel(block, p0, p1, width, c.capacity, 400, out, bristles);
  return 0;
}
