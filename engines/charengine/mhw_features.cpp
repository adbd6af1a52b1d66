// Character normalisation (thinning, rotation, nonlinear line-density mapping onto a 65 x 65 grid) and
// direction features (8 planes of 13 x 13 cells, blurred to 7 x 7, square-rooted), in integers only.
//
// Histograms and direction planes are 16-bit as in the model contract. Sums that would pass 65,535
// never occur for real characters; where one would, it saturates rather than wraps, so a pathological
// scribble cannot turn a dense bin into an empty one (or a histogram total into zero).
#include "charengine/mhw_features.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "charengine/mhw_math.h"

extern "C" {

const int16_t g_mhwDirectionWeight[46] = {
    200, 196, 193, 189, 186, 182, 178, 174, 170, 166, 162, 158, 154, 150, 146, 141,
    137, 133, 128, 124, 120, 115, 111, 106, 101, 97,  92,  87,  83,  78,  73,  68,
    64,  59,  54,  49,  44,  39,  34,  30,  25,  20,  15,  10,  5,   0};

const int32_t g_mhwSlope[45] = {256,  265,  275,  284,  294,  305,  316,  328,  340,  352,  366,  380,
                                394,  410,  426,  443,  462,  481,  502,  525,  549,  575,  603,  634,
                                667,  703,  743,  788,  837,  893,  955,  1027, 1109, 1204, 1317, 1452,
                                1616, 1822, 2085, 2436, 2926, 3661, 4885, 7331, 14666};

const int32_t g_mhwSin[66] = {
    0,     1144,  2287,  3430,  4572,  5712,  6850,  7987,  9121,  10252, 11380, 12505, 13626, 14742,
    15855, 16962, 18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697, 28729, 29753,
    30767, 31772, 32768, 33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243, 42126, 42995,
    43852, 44695, 45525, 46341, 47143, 47930, 48703, 49461, 50203, 50931, 51643, 52339, 53020, 53684,
    54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393, 58903, 59396};

const int32_t g_mhwCos[66] = {
    65536, 65526, 65496, 65446, 65376, 65287, 65177, 65048, 64898, 64729, 64540, 64332, 64104, 63856,
    63589, 63303, 62997, 62672, 62328, 61966, 61584, 61183, 60764, 60326, 59870, 59396, 58903, 58393,
    57865, 57319, 56756, 56175, 55578, 54963, 54332, 53684, 53020, 52339, 51643, 50931, 50203, 49461,
    48703, 47930, 47143, 46341, 45525, 44695, 43852, 42995, 42126, 41243, 40348, 39441, 38521, 37590,
    36647, 35693, 34729, 33754, 32768, 31772, 30767, 29753, 28729, 27697};

const int32_t g_mhwBlurMask[7][7] = {
    {1, 22, 137, 254, 137, 22, 1},
    {22, 471, 2999, 5558, 2999, 471, 22},
    {137, 2999, 19085, 35366, 19085, 2999, 137},
    {254, 5558, 35366, 65536, 35366, 5558, 254},
    {137, 2999, 19085, 35366, 19085, 2999, 137},
    {22, 471, 2999, 5558, 2999, 471, 22},
    {1, 22, 137, 254, 137, 22, 1}};

}  // extern "C"

namespace {

constexpr int kOk = 100;
constexpr int kPlaneCells = MHW_CELLS * MHW_CELLS;  // 169
constexpr int kMaxSamples = 256;

// Density-histogram kernels: K4 for ordinary bins, the flatter K5 for bins above 240.
constexpr int kK4[9] = {2, 4, 4, 8, 10, 8, 4, 4, 2};
constexpr int kK5[11] = {4, 4, 4, 4, 5, 5, 5, 4, 4, 4, 4};

inline uint16_t saturate16(uint32_t v) { return v > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(v); }

inline void addSaturated(uint16_t& cell, uint32_t amount) { cell = saturate16(uint32_t{cell} + amount); }

bool isStrokeEnd(const MHW_CHAR_POINT& p) { return p.x == MHW_CHAR_MARK && p.y == MHW_CHAR_STROKE_END_Y; }
bool isCharEnd(const MHW_CHAR_POINT& p) { return p.x == MHW_CHAR_MARK && p.y == MHW_CHAR_END_Y; }

// Keeps every step-th pair of a long character (and enough stroke ends to keep strokes apart),
// compacting in place. Returns the number of pairs kept.
int thin(MHW_CHAR_POINT* points, int pairCount) {
  const int step = (pairCount + 1023) / 1024;
  int kept = 0;
  for (int j = 0; j < pairCount; ++j) {
    const MHW_CHAR_POINT p = points[j];
    if (isCharEnd(p)) {
      points[kept++] = p;
      break;
    }
    if (j % step == 0 || (isStrokeEnd(p) && kept > 0 && !isStrokeEnd(points[kept - 1]))) points[kept++] = p;
  }
  return kept;
}

// Brings a rotated 16.16 fixed-point coordinate back to an integer in 0..limit.
int rotatedCoordinate(int64_t sum, int limit) {
  if (sum < 0) sum = 0;
  const int v = static_cast<int>(sum >> 16);
  return v > limit ? limit : v;
}

// The angle (0..90) of a segment of adx, ady >= 1 from the horizontal, by its slope: 45 for a
// diagonal, else 45 -/+ the largest k <= 43 whose slope is below the ratio of the longer side to
// the shorter (0 if none); the slopes rise, so halving finds the first one that is not.
int baseAngle(int adx, int ady) {
  if (adx == ady) return 45;
  const int larger = adx > ady ? adx : ady;
  const int smaller = adx > ady ? ady : adx;
  const int ratio = larger * 256 / smaller;
  int lo = 0, hi = 44;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (g_mhwSlope[mid] < ratio)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int v = lo > 0 ? lo - 1 : 0;
  return adx > ady ? 45 - v : 45 + v;
}

constexpr int kTableSide = 64;

}  // namespace

extern "C" {

int PrepareOnlineData(MHW_CHAR_POINT* points, int pairCount, int slant, MHW_ONLINE_CHAR_DATA* charData) {
  if (points == nullptr || charData == nullptr || pairCount <= 0 || slant > 50 || slant < -50) return 0;
  charData->width = charData->height = 0;
  charData->strokeCount = charData->pointCount = 0;
  charData->strokeEnd[0] = charData->strokeEnd[1] = 0;
  uint8_t* xs = charData->x;
  uint8_t* ys = charData->y;
  if (xs == nullptr || ys == nullptr) return -10;

  if (slant == 0 && pairCount > MHW_MAX_POINTS) {
    pairCount = thin(points, pairCount);
    if (pairCount == 0) return -10;
  }

  int stored = 0;
  int strokes = 0;
  bool open = false;
  int minX = 255, minY = 255, maxX = -1, maxY = -1;
  for (int j = 0; j < pairCount; ++j) {
    const MHW_CHAR_POINT p = points[j];
    if (isCharEnd(p) || isStrokeEnd(p)) {
      if (open) {
        ++strokes;
        charData->strokeEnd[strokes] = static_cast<int16_t>(stored);
        open = false;
      }
      if (isCharEnd(p) || strokes == MHW_MAX_STROKES) break;
      continue;
    }
    if (open && xs[stored - 1] == p.x && ys[stored - 1] == p.y) continue;
    xs[stored] = p.x;
    ys[stored] = p.y;
    ++stored;
    open = true;
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
    if (stored == MHW_MAX_POINTS) {
      ++strokes;
      charData->strokeEnd[strokes] = static_cast<int16_t>(stored);
      break;
    }
  }

  if (stored == 0 || strokes < 1 || strokes > MHW_MAX_STROKES || stored < strokes) return -10;
  if (charData->strokeEnd[strokes] != stored) return -20;
  for (int k = 1; k <= strokes; ++k)
    if (charData->strokeEnd[k] <= charData->strokeEnd[k - 1]) return -30;
  charData->strokeCount = static_cast<int16_t>(strokes);
  charData->pointCount = static_cast<int16_t>(stored);

  if (slant != 0) {
    // Turn about the centre of the box: the constant terms put the box centre back where it was.
    const int a = std::abs(slant);
    const int64_t sn = slant < 0 ? -g_mhwSin[a] : g_mhwSin[a];
    const int64_t cs = g_mhwCos[a];
    const int cw = maxX - minX;
    const int dh = maxY - minY;
    const int64_t offX = (dh * sn - cw * (cs - 65536)) / 2 + 32768;
    const int64_t offY = (int64_t{dh} * 65536 - dh * cs - cw * sn) / 2 + 32768;
    int nMinX = 255, nMinY = 255, nMaxX = -1, nMaxY = -1;
    for (int i = 0; i < stored; ++i) {
      const int64_t X = xs[i] - minX;
      const int64_t Y = ys[i] - minY;
      const int nx = rotatedCoordinate(cs * X - sn * Y + offX, cw);
      const int ny = rotatedCoordinate(sn * X + cs * Y + offY, dh);
      xs[i] = static_cast<uint8_t>(nx);
      ys[i] = static_cast<uint8_t>(ny);
      if (nx < nMinX) nMinX = nx;
      if (nx > nMaxX) nMaxX = nx;
      if (ny < nMinY) nMinY = ny;
      if (ny > nMaxY) nMaxY = ny;
    }
    if (nMaxX < 0) return -40;
    minX = nMinX;
    minY = nMinY;
    maxX = nMaxX;
    maxY = nMaxY;
  }
  for (int i = 0; i < stored; ++i) {
    xs[i] = static_cast<uint8_t>(xs[i] - minX);
    ys[i] = static_cast<uint8_t>(ys[i] - minY);
  }
  charData->width = static_cast<int16_t>(maxX - minX + 1);
  charData->height = static_cast<int16_t>(maxY - minY + 1);
  return kOk;
}

int SmoothDensityHistogram(uint16_t* hist, uint16_t* temp) {
  // Bins spread into sums with a border of five on each side, which takes the shares that fall
  // off the grid and needs no bounds.
  constexpr int kBorder = 5;
  uint32_t padded[MHW_GRID + 2 * kBorder] = {};
  uint32_t* sums = padded + kBorder;
  for (int i = 0; i < MHW_GRID; ++i) {
    const uint32_t b = hist[i];
    if (b > 240) {
      for (int t = -5; t <= 5; ++t) sums[i + t] += b * static_cast<uint32_t>(kK5[t + 5]);
    } else {
      for (int t = -4; t <= 4; ++t) sums[i + t] += b * static_cast<uint32_t>(kK4[t + 4]);
    }
  }
  for (int i = 0; i < MHW_GRID; ++i) temp[i] = saturate16(sums[i]);
  std::memcpy(hist, temp, MHW_GRID * sizeof(uint16_t));
  return kOk;
}

int NormalizeOnlineCharacter(MHW_CHAR_POINT* points, int pairCount, int slant, MHW_ONLINE_CHAR_DATA* charData,
                             uint16_t* work, int workSize) {
  if (PrepareOnlineData(points, pairCount, slant, charData) != kOk) return -20;
  if (work == nullptr || workSize < MHW_NORMALIZE_WORK_MIN) return -40;
  uint16_t* hx = work;
  uint16_t* hy = work + MHW_GRID;
  uint16_t* temp = work + 2 * MHW_GRID;
  uint8_t* xs = charData->x;
  uint8_t* ys = charData->y;
  const int n = charData->pointCount;

  // A very flat or very tall character keeps its proportions: both axes scale by the longer side.
  int sx = charData->width, sy = charData->height;
  if (4 * charData->height < charData->width)
    sx = sy = charData->width;
  else if (4 * charData->width < charData->height)
    sx = sy = charData->height;
  const int divX = sx - 1 > 1 ? sx - 1 : 1;
  const int divY = sy - 1 > 1 ? sy - 1 : 1;
  for (int i = 0; i < n; ++i) {
    xs[i] = static_cast<uint8_t>(xs[i] * 64 / divX);
    ys[i] = static_cast<uint8_t>(ys[i] * 64 / divY);
  }
  charData->width = charData->height = MHW_GRID;

  // Line density: every segment adds weight to the bins it spans, more across its direction.
  for (int i = 0; i < MHW_GRID; ++i) hx[i] = hy[i] = 6;
  for (int k = 1; k <= charData->strokeCount; ++k) {
    for (int i = charData->strokeEnd[k - 1] + 1; i < charData->strokeEnd[k]; ++i) {
      const int dx = xs[i] - xs[i - 1];
      const int dy = ys[i] - ys[i - 1];
      if (dx == 0 && dy == 0) continue;
      const int l = std::abs(dy) + 1;
      const int m = std::abs(dx) + 1;
      int wx, wy;
      if (l < m) {
        wx = 5;
        wy = ((m * 64 / l) * 5 + 32) / 64;
      } else {
        wx = ((l * 64 / m) * 5 + 32) / 64;
        wy = 5;
      }
      const int x0 = dx < 0 ? xs[i] : xs[i - 1], x1 = dx < 0 ? xs[i - 1] : xs[i];
      const int y0 = dy < 0 ? ys[i] : ys[i - 1], y1 = dy < 0 ? ys[i - 1] : ys[i];
      for (int b = x0; b <= x1; ++b) addSaturated(hx[b], wx);
      for (int b = y0; b <= y1; ++b) addSaturated(hy[b], wy);
    }
  }
  if (SmoothDensityHistogram(hx, temp) != kOk) return -50;
  if (SmoothDensityHistogram(hy, temp) != kOk) return -60;

  // Cumulative mapping: dense regions get more of the grid.
  for (uint16_t* h : {hx, hy}) {
    uint32_t total = 0;
    for (int i = 0; i < MHW_GRID; ++i) total += h[i];
    uint32_t running = 0;
    for (int i = 0; i < MHW_GRID; ++i) {
      running += h[i];
      h[i] = static_cast<uint16_t>(running * 64 / total);  // bins start at 6, so total > 0
    }
    h[0] = 0;
    h[MHW_GRID - 1] = 64;
  }
  for (int i = 0; i < n; ++i) {
    xs[i] = static_cast<uint8_t>(hx[xs[i]]);
    ys[i] = static_cast<uint8_t>(hy[ys[i]]);
  }
  return kOk;
}

int MhwSegmentDirection(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (dx == 0 && dy == 0) return 315;
  if (dx == 0) return dy < 0 ? 90 : 270;
  if (dy == 0) return dx > 0 ? 0 : 180;
  const int adx = std::abs(dx), ady = std::abs(dy);
  // Points on the normalised grid (0..64) differ by at most 64 on each axis: their angles come from
  // a table of the same halving, made once.
  struct Bases {
    uint8_t v[kTableSide + 1][kTableSide + 1];
    Bases() {
      for (int a = 1; a <= kTableSide; ++a)
        for (int b = 1; b <= kTableSide; ++b) v[a][b] = static_cast<uint8_t>(baseAngle(a, b));
    }
  };
  static const Bases bases;
  const int base = adx <= kTableSide && ady <= kTableSide ? bases.v[adx][ady] : baseAngle(adx, ady);
  int g;
  if (dx < 0 && dy < 0)
    g = 180 - base;
  else if (dx < 0)
    g = 180 + base;
  else if (dy > 0)
    g = 360 - base;
  else
    g = base;
  return g % 360;
}

int ExtractFeatureBetween2Points(int x1, int y1, int x2, int y2, int last, uint16_t* xs, uint16_t* ys,
                                 uint16_t* planes) {
  const int g = MhwSegmentDirection(x1, y1, x2, y2);
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  int count = 0;
  auto add = [&](int x, int y) {
    if (count < kMaxSamples) {
      xs[count] = static_cast<uint16_t>(x);
      ys[count] = static_cast<uint16_t>(y);
    }
    ++count;
  };
  // Coordinates outside 0..64 are rejected below; keep them distinguishable from valid ones here.
  bool outside = false;
  auto sample = [&](int x, int y) {
    if (x < 0 || x > 64 || y < 0 || y > 64) outside = true;
    add(x, y);
  };
  if (dx != 0 || dy != 0) {
    const bool majorY = std::abs(dy) > std::abs(dx);
    const int dMajor = majorY ? dy : dx;
    const int dMinor = majorY ? dx : dy;
    const int start = majorY ? y1 : x1;
    const int end = majorY ? y2 : x2;
    const int other = majorY ? x1 : y1;
    const int h = dMinor != 0 ? 128 * dMajor / dMinor : 0;
    const int dir = dMajor > 0 ? 2 : -2;
    for (int m = start; dir > 0 ? m < end : m > end; m += dir) {
      const int o = h != 0 ? other + (m - start) * 128 / h : other;
      if (majorY)
        sample(o, m);
      else
        sample(m, o);
      if (count > kMaxSamples) break;
    }
  }
  if (last) sample(x2, y2);
  if (count < 1 || count > kMaxSamples - 1) return kOk;
  if (outside) return -30;
  const int a = g / 45;
  const int b = (a + 1) % 8;
  const int t = g % 45;
  for (int i = 0; i < count; ++i) {
    const int cell = (ys[i] / 5) * MHW_CELLS + xs[i] / 5;
    addSaturated(planes[a * kPlaneCells + cell], static_cast<uint32_t>(g_mhwDirectionWeight[t]));
    addSaturated(planes[b * kPlaneCells + cell], static_cast<uint32_t>(g_mhwDirectionWeight[45 - t]));
  }
  return kOk;
}

int BlurDirectionPlanes(uint16_t* planes, uint16_t* temp) {
  // Each blurred value is the 7 x 7 mask's weighted sum of the cells around 2r, 2c. Most cells of a
  // character's direction plane are empty, so every non-empty cell adds its share to the blurred
  // values it reaches instead; integer sums do not depend on their order.
  //
  // A cell reaches blurred rows (row - 2) >> 1 .. +3 (the last one with weight 0 for an even row),
  // and the same for columns, so every cell spreads one fixed 4 x 4 stencil, chosen by the parities
  // of its row and column, into sums with a border of one row and column on each side (-1 .. 8),
  // which takes the shares that fall outside 0 .. 6 and needs no bounds.
  constexpr int kSide = MHW_BLURRED + 3;
  struct Stencils {
    uint32_t w[2][2][16];  // [row parity][column parity][4 x 4]
    Stencils() {
      // The mask row of the t-th blurred row reached: 5 - 2t for an even cell row, 6 - 2t for an odd one.
      for (int pr = 0; pr < 2; ++pr)
        for (int pc = 0; pc < 2; ++pc)
          for (int t = 0; t < 4; ++t)
            for (int u = 0; u < 4; ++u) {
              const int i = 5 + pr - 2 * t, j = 5 + pc - 2 * u;
              w[pr][pc][t * 4 + u] = i < 0 || j < 0 ? 0u : static_cast<uint32_t>(g_mhwBlurMask[i][j]);
            }
    }
  };
  static const Stencils stencils;
  for (int p = 0; p < MHW_PLANES; ++p) {
    // The plane's non-empty cells first (output plane p lands at p * 49, over cells of planes already
    // read): their values in temp, their places here. Collected without a branch per cell.
    const uint16_t* plane = planes + p * kPlaneCells;
    uint8_t where[kPlaneCells];
    int count = 0;
    for (int k = 0; k < kPlaneCells; ++k) {
      temp[count] = plane[k];
      where[count] = static_cast<uint8_t>(k);
      count += plane[k] != 0;
    }
    uint64_t sums[kSide * kSide] = {};
    for (int i = 0; i < count; ++i) {
      const int row = where[i] / MHW_CELLS, col = where[i] % MHW_CELLS;
      uint64_t* at = sums + (row >> 1) * kSide + (col >> 1);  // row (row - 2) >> 1, shifted by the border
      const uint32_t* w = stencils.w[row & 1][col & 1];
      const uint32_t v = temp[i];
      // v * w is at most 65,535 x 65,536, within 32 bits.
      for (int t = 0; t < 4; ++t)
        for (int u = 0; u < 4; ++u) at[t * kSide + u] += v * w[t * 4 + u];
    }
    for (int r = 0; r < MHW_BLURRED; ++r)
      for (int c = 0; c < MHW_BLURRED; ++c) {
        const uint64_t value = sums[(r + 1) * kSide + c + 1] >> 14;
        planes[p * 49 + r * MHW_BLURRED + c] = value > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(value);
      }
  }
  return kOk;
}

}  // extern "C"

namespace {

// Blurs the planes and writes the rounded roots of the 392 values. A saturated value (65,535) has the
// root 256, which a byte would turn into 0 - the densest cell read as empty - so roots stop at 255.
int blurToFeatures(uint16_t* planes, uint16_t* temp, uint8_t* out) {
  if (BlurDirectionPlanes(planes, temp) != kOk) return -90;
  for (int i = 0; i < MHW_HALF_FEATURES; ++i) {
    const uint16_t root = FastSqrt2(planes[i]);
    out[i] = static_cast<uint8_t>(root > 255 ? 255 : root);
  }
  return kOk;
}

}  // namespace

extern "C" int ExtractCharacterFeatures(const MHW_ONLINE_CHAR_DATA* charData, uint8_t* features, uint16_t* work,
                                        int workSize) {
  // The blur temporary ends at byte 4,066 of the work area, so that is what must be there.
  if (charData == nullptr || features == nullptr || work == nullptr || workSize < MHW_FEATURE_WORK_MIN) return -20;
  uint16_t* xs = work;
  uint16_t* ys = work + 256;
  uint16_t* planes = work + 512;
  uint16_t* temp = work + 1864;
  const uint8_t* px = charData->x;
  const uint8_t* py = charData->y;
  const int n = charData->pointCount;

  // Stroke pass: the strokes as written.
  std::memset(planes, 0, MHW_PLANES * kPlaneCells * sizeof(uint16_t));
  for (int k = 1; k <= charData->strokeCount; ++k) {
    const int first = charData->strokeEnd[k - 1];
    const int end = charData->strokeEnd[k];
    if (end - first == 1) {
      if (ExtractFeatureBetween2Points(px[first], py[first], px[first], py[first], 1, xs, ys, planes) != kOk)
        return -30;
      continue;
    }
    for (int i = first; i + 1 < end; ++i) {
      const bool lastSegment = i + 2 == end;
      if (ExtractFeatureBetween2Points(px[i], py[i], px[i + 1], py[i + 1], lastSegment, xs, ys, planes) != kOk)
        return lastSegment ? -50 : -40;
    }
  }
  if (blurToFeatures(planes, temp, features) != kOk) return -90;

  if (n <= 2) {
    std::memcpy(features + MHW_HALF_FEATURES, features, MHW_HALF_FEATURES);
    return MHW_FEATURES;
  }

  // Path pass: the whole pen path, moves between strokes included, with short hops merged.
  std::memset(planes, 0, MHW_PLANES * kPlaneCells * sizeof(uint16_t));
  int nextEnd = 1;
  while (nextEnd <= charData->strokeCount && charData->strokeEnd[nextEnd] < 2) ++nextEnd;
  for (int j = 2; j < n; ++j) {
    int last = 0;
    if (nextEnd <= charData->strokeCount && j == charData->strokeEnd[nextEnd]) {
      last = 1;
      ++nextEnd;
    }
    const int p = j - 2, q = j - 1, r = j;
    const int pq = std::abs(px[q] - px[p]) + std::abs(py[q] - py[p]);
    const int qr = std::abs(px[r] - px[q]) + std::abs(py[r] - py[q]);
    if (pq > 7 && qr > 7) {
      if (ExtractFeatureBetween2Points(px[p], py[p], px[q], py[q], 0, xs, ys, planes) != kOk) return -60;
      if (ExtractFeatureBetween2Points(px[q], py[q], px[r], py[r], last, xs, ys, planes) != kOk) return -70;
    } else if (ExtractFeatureBetween2Points(px[p], py[p], px[r], py[r], last, xs, ys, planes) != kOk) {
      return -80;
    }
  }
  if (blurToFeatures(planes, temp, features + MHW_HALF_FEATURES) != kOk) return -90;
  return MHW_FEATURES;
}
