// Scribbles, tangles, cross-out zigzags and long strokes through the contour creator: the inner
// pieces found with the winding index are those of the plain walk over every piece, the outlines
// of strokes that always fitted their output are unchanged, strokes too long for the output cap
// (or the pool) still get an outline near their brush outline, and strokes whose repaired border
// closes no loop get their whole border drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "border_segmentation.h"
#include "calligraphy/contour/contour_style_drawing.h"
#include "loop_output.h"
#include "region_outline.h"
#include "calligraphy/engine/mem_pool.h"
#include "engine_fixture.h"
#include "outline_checks.h"
#include "region_winding.h"
#include "calligraphy/tests/stroke_shapes.h"

namespace {

using ContourLongStrokesTest = EngineTest;

const ssTagPOINTf kMark = {-1024.0f, -1024.0f, 0.0f, 0.0f};

// The inner-piece search as the plain walk does it: every piece's two test points against every
// edge of every piece. The oracle for the indexed search.
std::vector<int> innerPiecesByWalk(const ssTagPOINTf* points, int count) {
  std::vector<int> inner;
  for (int first = 0; first < count;) {
    const int marker = GetNextSegmentFlagIdx(first, points, count);
    if (marker < 0) break;
    if (marker > first) {
      int before, after;
      const stVectord m = GetMiddlePosOfSegment(&before, &after, points, first, marker);
      float tx = points[after].x - points[before].x, ty = points[after].y - points[before].y;
      HBLib_normalizeVec2(&tx, &ty);
      const stVectord left = {m.x + 0.0001 * ty, m.y - 0.0001 * tx};
      const stVectord right = {m.x - 0.0001 * ty, m.y + 0.0001 * tx};
      if (CalScanLineNum(points, count, left, 0, 0) >= 1 && CalScanLineNum(points, count, right, 0, 0) >= 1) {
        inner.push_back(first);
        inner.push_back(marker);
      }
    }
    first = marker + 1;
  }
  return inner;
}

std::vector<int> innerPiecesIndexed(const std::vector<ssTagPOINTf>& points) {
  MyArray<int> inner;
  EnsureArrayRoom(inner, unsigned(points.size() + 2));
  int n = 0;
  CalInnerSegments(inner, &n, points.data(), int(points.size()));
  return std::vector<int>(inner.data, inner.data + 2 * n);
}

uint64_t fnv1a(const void* data, size_t bytes) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < bytes; ++i) {
    h ^= static_cast<const unsigned char*>(data)[i];
    h *= 1099511628211ull;
  }
  return h;
}

TEST(ContourInnerPiecesTest, IndexAgreesWithTheWalkOnDegenerateBorders) {
  // Borders on a small integer grid, so that test lines run exactly through vertices and along
  // horizontal edges (the first-edge and horizontal-edge rules), with pieces of one point, empty
  // pieces (two markers in a row), points after the last marker and NaN coordinates mixed in.
  std::mt19937 rng(98);
  std::uniform_int_distribution<int> grid(0, 12), kind(0, 19);
  const float nan = std::nanf("");
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<ssTagPOINTf> border;
    const int n = 5 + trial % 60;
    for (int i = 0; i < n; ++i) {
      const int k = kind(rng);
      if (k < 3) border.push_back(kMark);
      else if (k == 3 && trial % 7 == 0) border.push_back({nan, float(grid(rng)), 0.0f, 0.0f});
      else if (k == 4 && trial % 11 == 0) border.push_back({float(grid(rng)), nan, 0.0f, 0.0f});
      else border.push_back({float(grid(rng)), float(grid(rng)) * (k == 5 ? 0.5f : 1.0f), 0.0f, 0.0f});
    }
    if (trial % 3 != 0) border.push_back(kMark);
    EXPECT_EQ(innerPiecesIndexed(border), innerPiecesByWalk(border.data(), int(border.size())));
  }
  // The cut borders of swept strokes are monotone pieces; cut them the same way here.
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    MyArray<ssTagPOINTf> cut;
    int count = 0;
    for (int i = 0; i < 40; ++i) cut[unsigned(count++)] = {float(grid(rng)), float(grid(rng)), 0.0f, 0.0f};
    cut[unsigned(count++)] = cut.data[0];
    BreakWholeBorderToSegments(cut, &count);
    FurtherBreakSegmentsToSegments(cut, &count);
    const std::vector<ssTagPOINTf> pieces(cut.data, cut.data + count);
    EXPECT_EQ(innerPiecesIndexed(pieces), innerPiecesByWalk(pieces.data(), count));
  }
}

TEST(ContourInnerPiecesTest, IndexAgreesWithTheWalkOnNearTangentStrands) {
  // Cut borders with many strands, so that the index has coarse and thin slabs: a walk that comes
  // back along itself a hair's breadth away (crossing at flat angles, within 1e-5 to 1e-3 px), points
  // repeated, and coordinates on a quarter-pixel grid, whose test lines a float holds and which run
  // through vertices.
  struct Case {
    unsigned seed;
    int points;
    float gap;         // offset of the returning strand; 0: none
    int repeatEvery;   // every n-th point twice; 0: none
    bool quarterGrid;  // coordinates rounded to 0.25
  };
  const Case cases[] = {
      {1, 300, 1e-5f, 0, false}, {2, 300, 1e-3f, 7, false}, {3, 400, 0.0f, 3, true},
      {4, 400, 1e-4f, 5, true},  {5, 600, 2e-5f, 0, true},  {6, 600, 0.0f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    std::vector<ssTagPOINTf> walk;
    float x = 20.0f, y = 20.0f;
    for (int i = 0; i < c.points; ++i) {
      x = std::min(40.0f, std::max(0.0f, x + step(rng)));
      y = std::min(40.0f, std::max(0.0f, y + step(rng)));
      walk.push_back({x, y, 0.0f, 0.0f});
    }
    if (c.gap > 0.0f)  // back along the walk, drifting across it
      for (int i = c.points - 1; i >= 0; i -= 2) {
        const float drift = c.gap * float(i % 9 - 4);
        walk.push_back({walk[size_t(i)].x + drift, walk[size_t(i)].y - c.gap, 0.0f, 0.0f});
      }
    MyArray<ssTagPOINTf> cut;
    int count = 0;
    for (size_t i = 0; i < walk.size(); ++i) {
      ssTagPOINTf p = walk[i];
      if (c.quarterGrid) p = {std::round(p.x * 4.0f) / 4.0f, std::round(p.y * 4.0f) / 4.0f, 0.0f, 0.0f};
      cut[unsigned(count++)] = p;
      if (c.repeatEvery > 0 && i % size_t(c.repeatEvery) == 0) cut[unsigned(count++)] = p;
    }
    cut[unsigned(count++)] = cut.data[0];
    BreakWholeBorderToSegments(cut, &count);
    FurtherBreakSegmentsToSegments(cut, &count);
    const std::vector<ssTagPOINTf> pieces(cut.data, cut.data + count);
    const std::vector<int> walked = innerPiecesByWalk(pieces.data(), count);
    EXPECT_FALSE(walked.empty());
    EXPECT_EQ(innerPiecesIndexed(pieces), walked);
  }
}

TEST(ContourInnerPiecesTest, IndexAgreesWithTheWalkOnLinesThroughSignedZeros) {
  // Borders on a small grid around y = 0 whose zero y's are written as -0 or +0 at random: a test
  // line at y = +0 (the middle of an edge from -1 to 1) runs through a vertex at -0, which equals
  // it, so the index must find the vertex whichever zero either one holds.
  std::mt19937 rng(980);
  std::uniform_int_distribution<int> grid(-3, 3), coin(0, 1);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    MyArray<ssTagPOINTf> cut;
    int count = 0;
    for (int i = 0; i < 6 + trial % 30; ++i) {
      const int y = grid(rng);
      cut[unsigned(count++)] = {float(grid(rng)), y == 0 && coin(rng) == 1 ? -0.0f : float(y), 0.0f, 0.0f};
    }
    const ssTagPOINTf start = cut.data[0];  // read before the array may grow
    cut[unsigned(count++)] = start;
    BreakWholeBorderToSegments(cut, &count);
    FurtherBreakSegmentsToSegments(cut, &count);
    const std::vector<ssTagPOINTf> pieces(cut.data, cut.data + count);
    EXPECT_EQ(innerPiecesIndexed(pieces), innerPiecesByWalk(pieces.data(), count));
  }
}

// Outlines captured from the engine before the indexed inner-piece search and the coarser refit
// existed (the same strokes, seed = point count): output count and FNV-1a of the output points'
// bytes. None of these strokes overran the output cap then; one drew nothing.
constexpr int kDrewNothing = -1;  // no loop closed: now the whole border is drawn (tested below)
struct Captured {
  StrokeShape shape;
  int points;
  int styleId;
  int outputCount;
  uint64_t hash;
};
const Captured kCaptured[] = {
    {StrokeShape::kScribble, 50, 34, 45, 0x5f63fea20b07948aull},
    {StrokeShape::kScribble, 50, 35, 57, 0x7d63178e360627a6ull},
    {StrokeShape::kScribble, 50, 36, 29, 0x13722f7931d79a22ull},
    {StrokeShape::kScribble, 50, 37, 33, 0x39163f3d60472bf9ull},
    {StrokeShape::kScribble, 50, 38, 49, 0x7a5a161b873afb13ull},
    {StrokeShape::kScribble, 150, 34, 104, 0x8b6055eb9b7d0013ull},
    {StrokeShape::kScribble, 150, 35, 92, 0x7b8b566a330c91fcull},
    {StrokeShape::kScribble, 150, 36, 41, 0xf829ff06dbfe5f47ull},
    {StrokeShape::kScribble, 150, 37, 61, 0x3842ebdcfd63acc0ull},
    {StrokeShape::kScribble, 150, 38, 37, 0x19af75e76258388aull},
    {StrokeShape::kScribble, 400, 34, 82, 0x6620a7463a1c9773ull},
    {StrokeShape::kScribble, 400, 35, 186, 0x0732cc197711ef58ull},
    {StrokeShape::kScribble, 400, 36, 75, 0xbe2179617acb4ec8ull},
    {StrokeShape::kScribble, 400, 37, 93, 0xc0fa5f63d2fdd4eaull},
    {StrokeShape::kScribble, 400, 38, 139, 0xdb2b58229649a98bull},
    {StrokeShape::kScribble, 1000, 34, 89, 0x2aff4de67d66ccd2ull},
    {StrokeShape::kScribble, 1000, 35, 233, 0x2c678d0c55ef985bull},
    {StrokeShape::kScribble, 1000, 36, 82, 0xda787304a7f01401ull},
    {StrokeShape::kScribble, 1000, 37, 89, 0x8acbd85d2a1176daull},
    {StrokeShape::kScribble, 1000, 38, 197, 0xc1c0da974eb0559aull},
    {StrokeShape::kTangle, 50, 34, 46, 0x7c530730ce004b4cull},
    {StrokeShape::kTangle, 50, 35, 106, 0x9e5d4f27b9223f5cull},
    {StrokeShape::kTangle, 50, 36, 25, 0x8f0b981b0d8cd15cull},
    {StrokeShape::kTangle, 50, 37, 37, 0x99e08ce6a772b9bdull},
    {StrokeShape::kTangle, 50, 38, 37, 0x197c593e10d7eb06ull},
    {StrokeShape::kTangle, 150, 34, 81, 0x1d6cb5ebbafed69full},
    {StrokeShape::kTangle, 150, 35, 105, 0x2a2a1dd91875522aull},
    {StrokeShape::kTangle, 150, 36, 41, 0x266847436c61543eull},
    {StrokeShape::kTangle, 150, 37, 61, 0x784f1425688c86bdull},
    {StrokeShape::kTangle, 150, 38, 77, 0xa203a9f7ea98873bull},
    {StrokeShape::kTangle, 400, 34, 68, 0xedc8fc2508913d04ull},
    {StrokeShape::kTangle, 400, 35, 73, 0x40db591ff165aa0dull},
    {StrokeShape::kTangle, 400, 36, 73, 0x97e97744dee2bfa6ull},
    {StrokeShape::kTangle, 400, 37, 77, 0xf333faf781843fd9ull},
    {StrokeShape::kTangle, 400, 38, 154, 0x03d9db37e404bc6eull},
    {StrokeShape::kZigzag, 50, 34, 37, 0x364318c1bdc7fa1dull},
    {StrokeShape::kZigzag, 50, 35, 45, 0x6e4a8316970315e5ull},
    {StrokeShape::kZigzag, 50, 36, 29, 0xa43d131a7cc6f5b3ull},
    {StrokeShape::kZigzag, 50, 37, 49, 0x9aeb4c3b3bdea59aull},
    {StrokeShape::kZigzag, 50, 38, 69, 0xe56cef6bed72c72aull},
    {StrokeShape::kZigzag, 150, 34, 33, 0x7de1f84a5707814full},
    {StrokeShape::kZigzag, 150, 35, 65, 0x7444a2eb50d9aac7ull},
    {StrokeShape::kZigzag, 150, 36, 33, 0xa4e858e559260314ull},
    {StrokeShape::kZigzag, 150, 37, 49, 0xf57b195793af6533ull},
    {StrokeShape::kZigzag, 150, 38, 65, 0x91fb8bc6b756e2dbull},
    {StrokeShape::kZigzag, 400, 34, 53, 0xe8e8230b29bcdab4ull},
    {StrokeShape::kZigzag, 400, 35, 129, 0xddd3ac83529533fdull},
    {StrokeShape::kZigzag, 400, 36, 69, 0x959b4a3558ba3274ull},
    {StrokeShape::kZigzag, 400, 37, 85, 0x831b9512483d9fc9ull},
    {StrokeShape::kZigzag, 400, 38, 145, 0xfceaa9e355d76ac6ull},
    {StrokeShape::kZigzag, 1000, 34, 122, 0x0dd2ef169dc25d27ull},
    {StrokeShape::kZigzag, 1000, 35, 293, 0x25ec11e342292402ull},
    {StrokeShape::kZigzag, 1000, 36, 133, 0x8fc519ef0aff3c47ull},
    {StrokeShape::kZigzag, 1000, 37, kDrewNothing, 0},
    {StrokeShape::kZigzag, 1000, 38, 358, 0x594321d0d4585946ull},
    {StrokeShape::kPlain, 50, 34, 45, 0x401f7e7cdbe602e6ull},
    {StrokeShape::kPlain, 50, 35, 41, 0x8eb5d26d9a8f5be1ull},
    {StrokeShape::kPlain, 50, 36, 49, 0xc03003ad8b6f2ae3ull},
    {StrokeShape::kPlain, 50, 37, 37, 0xd8354990d999b1ffull},
    {StrokeShape::kPlain, 50, 38, 45, 0x21b6a12aeb43c526ull},
    {StrokeShape::kPlain, 150, 34, 57, 0x5566c5f8baa49429ull},
    {StrokeShape::kPlain, 150, 35, 105, 0xa72bcca6a27f1acfull},
    {StrokeShape::kPlain, 150, 36, 57, 0xc5cc8f855c34e6b9ull},
    {StrokeShape::kPlain, 150, 37, 65, 0x5f5136e822e77476ull},
    {StrokeShape::kPlain, 150, 38, 101, 0x3652f32250c14e91ull},
    {StrokeShape::kPlain, 400, 34, 214, 0x488c1257c1c23571ull},
    {StrokeShape::kPlain, 400, 35, 308, 0xb27e56ddd248b0a1ull},
    {StrokeShape::kPlain, 400, 36, 149, 0x3bcc92c05c928f03ull},
    {StrokeShape::kPlain, 400, 37, 189, 0x715cbd0c3f3b1dbfull},
    {StrokeShape::kPlain, 400, 38, 257, 0xc0e8d9aa8a94d086ull},
    // Drew only its holes (386 entries, FNV-1a 0x54f5617015d918f7): its outer loop did not close,
    // so the ink round the holes was lost. Now the traced outline of its region.
    {StrokeShape::kPlain, 1000, 34, 635, 0x04cf2f3f9c7f6d02ull},
    {StrokeShape::kPlain, 1000, 35, 589, 0x1f705778384c663dull},
    {StrokeShape::kPlain, 1000, 36, 383, 0x925040efa3a532fbull},
    {StrokeShape::kPlain, 1000, 37, 445, 0x2f59836c141934a1ull},
    {StrokeShape::kPlain, 1000, 38, 496, 0x4f0203f7ee54a55full},
};

ContourStyleParams styleParams(int styleId) {
  for (const ContourStyleParams& s : kContourStyles)
    if (s.styleId == styleId) return s;
  return kContourStyles[0];
}

// The outline of a seeded stroke (seed = point count) in a contour style; false when the style
// cannot be set up.
bool outlineSeeded(StrokeShape shape, int points, int styleId, Outpoint& out) {
  const ContourStyleParams style = styleParams(styleId);
  ContourStyleSetup setup;
  if (!SetUpContourStyle(setup, style.styleId, style.p4, style.p5, kStrokePixelDensity)) return false;
  std::vector<ssTagPOINT> stroke = MakeStroke(shape, points, uint32_t(points));
  setup.creator->GetContour(stroke.data(), points, float(style.p5), out, false);
  return true;
}

TEST_F(ContourLongStrokesTest, SeededStrokesKeepTheirInnerPiecesAndOutlines) {
  for (const Captured& row : kCaptured) {
    SCOPED_TRACE(testing::Message() << StrokeShapeName(row.shape) << " of " << row.points << " points, style "
                                    << row.styleId);
    Outpoint out;
    ASSERT_TRUE(outlineSeeded(row.shape, row.points, row.styleId, out));

    // The whole border is kept before it is cut; cut a copy the same way and walk it plainly.
    MyArray<ssTagPOINTf> cut;
    int count = out.wholeBorderCount;
    EnsureArrayRoom(cut, unsigned(count > 0 ? count : 1));
    for (int i = 0; i < count; ++i) cut.data[i] = out.wholeBorder.data[i];
    BreakWholeBorderToSegments(cut, &count);
    FurtherBreakSegmentsToSegments(cut, &count);
    const std::vector<int> walked = innerPiecesByWalk(cut.data, count);
    ASSERT_EQ(2 * out.innerSegmentCount, int(walked.size()));
    EXPECT_TRUE(std::equal(walked.begin(), walked.end(), out.innerSegments.data));

    if (row.outputCount == kDrewNothing) {
      EXPECT_GT(out.outputCount, 0);
    } else {
      EXPECT_EQ(out.outputCount, row.outputCount);
      EXPECT_EQ(fnv1a(out.outputPoints.data, sizeof(ssTagPOINT) * size_t(out.outputCount)), row.hash);
    }
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
}

// Distance from (x, y) to the closed polylines of the integer loop points the fitter was given.
double distanceToLoops(const Outpoint& out, double x, double y) {
  double best = 1e30;
  for (int i = 0, start = 0; i < out.loopPointCount; ++i) {
    const ssTagPOINT* P = out.loopPointsInt.data;
    if (!(P[i].x == -1024 && P[i].y == -1024)) continue;
    for (int k = start; k < i; ++k) {
      const ssTagPOINT& a = P[k];
      const ssTagPOINT& b = P[k + 1 < i ? k + 1 : start];
      const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
      double t = l2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0.0;
      t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
      best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
    }
    start = i + 1;
  }
  return best;
}

TEST_F(ContourLongStrokesTest, LongStrokesKeepAnOutlineWithinTheCap) {
  // Plain strokes and cross-outs of 1,500 to 8,000 points (9,000 to 48,000 pixels of ink) used to
  // come back empty: their resampling room outgrew the pool, and their fitted loops the 1,022
  // points of the output. Now each keeps an outline within the cap whose curves stay within
  // kNear pixels of the loops of its brush outline. 255 cubics cannot follow every wave of a
  // 48,000-pixel stroke, so the coarsest refits stray by up to about 75 pixels (measured).
  constexpr double kNear = 100.0;
  for (StrokeShape shape : {StrokeShape::kPlain, StrokeShape::kZigzag}) {
    for (int n : {1500, 3000, 8000}) {
      for (const ContourStyleParams& style : kContourStyles) {
        SCOPED_TRACE(testing::Message() << StrokeShapeName(shape) << " of " << n << " points, style " << style.styleId);
        ContourStyleSetup setup;
        ASSERT_TRUE(SetUpContourStyle(setup, style.styleId, style.p4, style.p5, kStrokePixelDensity));
        std::vector<ssTagPOINT> stroke = MakeStroke(shape, n, uint32_t(n));
        Outpoint out;
        setup.creator->GetContour(stroke.data(), n, float(style.p5), out, false);
        expectWellFormed(out);
        double farthest = 0.0;
        const ssTagPOINT* o = out.outputPoints.data;
        for (int i = 0; i + 3 < out.outputCount;) {
          if (o[i].x == -1024 && o[i].y == -1024) {
            ++i;
            continue;
          }
          for (int k = 0; k <= 8; ++k) {
            const double t = k / 8.0, u = 1.0 - t;
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            farthest = std::max(farthest, distanceToLoops(out, w0 * o[i].x + w1 * o[i + 1].x + w2 * o[i + 2].x + w3 * o[i + 3].x,
                                                          w0 * o[i].y + w1 * o[i + 1].y + w2 * o[i + 2].y + w3 * o[i + 3].y));
          }
          i += 4;
        }
        EXPECT_LE(farthest, kNear);
        EXPECT_EQ(cb_check_mempool_point(), 0u);
      }
    }
  }
}

// The outline's cubics, each sampled at 16 steps, as one closed polygon per loop.
std::vector<std::vector<std::pair<double, double>>> sampledLoops(const Outpoint& out) {
  std::vector<std::vector<std::pair<double, double>>> loops(1);
  const ssTagPOINT* o = out.outputPoints.data;
  for (int i = 0; i < out.outputCount;) {
    if (o[i].x == -1024 && o[i].y == -1024) {
      loops.emplace_back();
      ++i;
      continue;
    }
    for (int k = 0; k < 16 && i + 3 < out.outputCount; ++k) {
      const double t = k / 16.0, u = 1.0 - t;
      const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
      loops.back().push_back({w0 * o[i].x + w1 * o[i + 1].x + w2 * o[i + 2].x + w3 * o[i + 3].x,
                              w0 * o[i].y + w1 * o[i + 1].y + w2 * o[i + 2].y + w3 * o[i + 3].y});
    }
    i += 4;
  }
  return loops;
}

// The non-zero winding number of the sampled loops around (x, y).
int windingAround(const std::vector<std::vector<std::pair<double, double>>>& loops, double x, double y) {
  int w = 0;
  for (const auto& loop : loops)
    for (size_t k = 0; k < loop.size(); ++k) {
      const auto& a = loop[k];
      const auto& b = loop[(k + 1) % loop.size()];
      if ((a.second <= y) == (b.second <= y)) continue;
      const double cx = a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second);
      if (cx < x) w += b.second > a.second ? 1 : -1;
    }
  return w;
}

TEST_F(ContourLongStrokesTest, StrokesWhoseBorderLoopsDoNotCloseDrawTheirWholeBorder) {
  // Seeded strokes whose repaired border closes no loop: the sweep folds back along its own edge
  // (plain strokes, style 34) or passes of a cross-out coincide (zigzag, style 37), and the
  // repair leaves the outline open. They used to draw nothing; now their whole swept border is
  // fitted as one loop, whose non-zero fill holds the stroke's centre line and whose curves stay
  // near the border (measured: within 8 pixels; the fit's error bound is 10).
  struct Row {
    StrokeShape shape;
    int points, styleId;
  };
  const Row rows[] = {{StrokeShape::kPlain, 100, 34}, {StrokeShape::kPlain, 250, 34}, {StrokeShape::kZigzag, 1000, 37}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << StrokeShapeName(row.shape) << " of " << row.points << " points, style "
                                    << row.styleId);
    Outpoint out;
    ASSERT_TRUE(outlineSeeded(row.shape, row.points, row.styleId, out));

    // The repaired border closes no loop (else this stroke would not show the fault).
    MyArray<ssTagPOINTf> loops;
    MyArray<int> breaks;
    int loopPoints = 0, loopCount = 0, breakCount = 0;
    loopExtract(out.repairedBorder, out.repairedBorderCount, loops, &loopPoints, &loopCount, out.crossPoints,
                out.crossPointCount, breaks, &breakCount);
    ASSERT_EQ(loopCount, 0);

    // The one loop drawn is the whole border (its closing repeat left out).
    ASSERT_EQ(out.loopCount, 1);
    for (int i = 0; i + 1 < out.wholeBorderCount; ++i) {
      ASSERT_EQ(out.loopPoints.data[i].x, out.wholeBorder.data[i].x) << i;
      ASSERT_EQ(out.loopPoints.data[i].y, out.wholeBorder.data[i].y) << i;
    }
    expectWellFormed(out);
    const auto sampled = sampledLoops(out);
    int outside = 0;
    for (int i = 0; i < out.keptCount; ++i)
      if (windingAround(sampled, out.keptPoints.data[i].x, out.keptPoints.data[i].y) == 0) ++outside;
    double farthest = 0.0;
    for (const auto& loop : sampled)
      for (const auto& p : loop) farthest = std::max(farthest, distanceToLoops(out, p.first, p.second));
    EXPECT_EQ(outside, 0);
    EXPECT_LE(farthest, 20.0);
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
}

// Strokes whose work buffers outgrow the engine pool are outlined by tracing the region their
// border fills; every other stroke keeps the piece-by-piece repair. The pool holds 1,473,363 bytes
// and the resampler alone takes 48 per budget entry (4 per pixel of length), so the limit lies near
// 7,400 pixels of stroke. The rows are the last stroke of each shape (seed 7, style 36) that the
// engine drew before long strokes could come from the heap, with the outline it drew then, and
// the first stroke, one point longer, for which it gave up and drew nothing.
TEST_F(ContourLongStrokesTest, OnlyStrokesBeyondThePoolAreTraced) {
  struct Row {
    StrokeShape shape;
    int points;
    int outputCount;  // 0: drew nothing then, traced now
    uint64_t hash;    // FNV-1a of the output drawn then
  };
  const Row rows[] = {
      {StrokeShape::kPlain, 1230, 487, 0xf3015e85580393d7ull},   {StrokeShape::kPlain, 1231, 0, 0},
      {StrokeShape::kZigzag, 1204, 157, 0x741baaa0b9b6835cull},  {StrokeShape::kZigzag, 1205, 0, 0},
      {StrokeShape::kScribble, 2361, 90, 0x9d93ba6b7a6ceec2ull}, {StrokeShape::kScribble, 2362, 0, 0},
      {StrokeShape::kTangle, 2346, 85, 0x2464f3cc1e03aaedull},   {StrokeShape::kTangle, 2347, 0, 0},
  };
  const ContourStyleParams style = styleParams(36);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << StrokeShapeName(row.shape) << " of " << row.points << " points");
    ContourStyleSetup setup;
    ASSERT_TRUE(SetUpContourStyle(setup, style.styleId, style.p4, style.p5, kStrokePixelDensity));
    std::vector<ssTagPOINT> stroke = MakeStroke(row.shape, row.points, 7);
    Outpoint out;
    setup.creator->GetContour(stroke.data(), row.points, float(style.p5), out, false);
    expectWellFormed(out);
    if (row.outputCount > 0) {  // repaired piece by piece, exactly as then
      EXPECT_GT(out.repairedBorderCount, 0);
      EXPECT_EQ(out.outputCount, row.outputCount);
      EXPECT_EQ(fnv1a(out.outputPoints.data, sizeof(ssTagPOINT) * size_t(out.outputCount)), row.hash);
    } else {  // traced: the border is recorded but never cut into pieces
      EXPECT_GT(out.wholeBorderCount, 0);
      EXPECT_EQ(out.repairedBorderCount, 0);
      EXPECT_EQ(out.innerSegmentCount, 0);
    }
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
}

// Signed areas of the loops in points[0..count - 1] (each ended by a marker; negative for a loop
// with the region on its left), and each loop's mean point.
struct LoopFigures {
  double area, meanX, meanY;
};
template <typename Point>
std::vector<LoopFigures> loopFigures(const Point* P, int count) {
  std::vector<LoopFigures> loops;
  for (int i = 0, start = 0; i < count; ++i) {
    if (!(P[i].x == -1024 && P[i].y == -1024)) continue;
    LoopFigures f = {0.0, 0.0, 0.0};
    for (int k = start; k < i; ++k) {
      const Point& b = P[k + 1 < i ? k + 1 : start];
      f.area += (double(P[k].x) * b.y - double(b.x) * P[k].y) / 2.0;
      f.meanX += double(P[k].x) / (i - start);
      f.meanY += double(P[k].y) / (i - start);
    }
    loops.push_back(f);
    start = i + 1;
  }
  return loops;
}

// The loops of at least minArea square pixels, largest first.
std::vector<LoopFigures> bySize(std::vector<LoopFigures> loops, double minArea) {
  auto small = [&](const LoopFigures& f) { return std::fabs(f.area) < minArea; };
  loops.erase(std::remove_if(loops.begin(), loops.end(), small), loops.end());
  std::stable_sort(loops.begin(), loops.end(),
                   [](const LoopFigures& a, const LoopFigures& b) { return std::fabs(a.area) > std::fabs(b.area); });
  return loops;
}

TEST_F(ContourLongStrokesTest, TracedLoopsMatchTheRepairedOnesWithinThePool) {
  // Strokes the piece-by-piece repair handles, traced from the same whole border: the same
  // loops (by area, within 1.5 %; slivers of under 20 square pixels aside), the outer one running
  // as the repaired one does (region on its left). The repair joins a loop's pieces in either
  // direction, so its holes run either way (plain 1,000 / style 38: 9 of its 11 holes run like the
  // outer loop; at style 35 even the outer loop runs the other way); traced holes always run
  // against the outer loops, as a non-zero fill of the outline needs, and their middles are
  // indeed not filled.
  struct Row {
    StrokeShape shape;
    int points, styleId;
  };
  const Row rows[] = {{StrokeShape::kScribble, 400, 38}, {StrokeShape::kTangle, 400, 34},
                      {StrokeShape::kZigzag, 1000, 36}, {StrokeShape::kPlain, 1000, 38}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << StrokeShapeName(row.shape) << " of " << row.points << " points, style "
                                    << row.styleId);
    Outpoint repaired;
    ASSERT_TRUE(outlineSeeded(row.shape, row.points, row.styleId, repaired));
    ASSERT_GT(repaired.repairedBorderCount, 0);
    MyArray<ssTagPOINTf> traced;
    int tracedCount = 0;
    const float cell = RegionCellSize(repaired.wholeBorder.data, repaired.wholeBorderCount, 10.0f);
    TraceFilledRegion(repaired.wholeBorder.data, repaired.wholeBorderCount, cell, traced, &tracedCount);

    // Slivers and single points that the repair leaves aside.
    const std::vector<LoopFigures> want =
        bySize(loopFigures(repaired.loopPointsInt.data, repaired.loopPointCount), 20.0);
    const std::vector<LoopFigures> got = bySize(loopFigures(traced.data, tracedCount), 20.0);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(got.empty());
    EXPECT_LT(want[0].area, 0.0);
    EXPECT_LT(got[0].area, 0.0);
    const RegionWinding region(repaired.wholeBorder.data, repaired.wholeBorderCount);
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(std::fabs(got[k].area), std::fabs(want[k].area), 0.015 * std::fabs(want[k].area)) << k;
      EXPECT_EQ(got[k].area > 0.0, k > 0) << k;  // only the first, largest, is an outer loop here
      if (k > 0) {
        EXPECT_FALSE(region.filled(got[k].meanX, got[k].meanY)) << k;
      }
    }
  }
}

TEST_F(ContourLongStrokesTest, StrokesWhoseOuterLoopDoesNotCloseGetTheTracedOutline) {
  // A plain stroke whose repaired border closes its holes but not the outer loop round them. At a
  // fold of the sweep the border runs back over its own edge, and two of its edges cross at too
  // flat an angle to give a crossing point, so the border is not cut there; the fold's middle pass
  // lies inside the ink and is cut out as inner, which leaves the outer loop 23 pixels open. Only
  // the holes were drawn, and the ink round them was lost. The stroke now gets the traced outline
  // of the region its whole border fills: one outer loop, region on its left, enclosing the ink,
  // and the same holes, running the other way.
  Outpoint out;
  ASSERT_TRUE(outlineSeeded(StrokeShape::kPlain, 1000, 34, out));
  ASSERT_GT(out.repairedBorderCount, 0);  // repaired piece by piece first
  expectWellFormed(out);
  EXPECT_EQ(cb_check_mempool_point(), 0u);

  // What the repaired border closes: holes only, most of its length left open.
  MyArray<ssTagPOINTf> repairedLoops;
  MyArray<int> breaks;
  int loopPoints = 0, loopCount = 0, breakCount = 0;
  BorderClosure closure;
  loopExtract(out.repairedBorder, out.repairedBorderCount, repairedLoops, &loopPoints, &loopCount, out.crossPoints,
              out.crossPointCount, breaks, &breakCount, &closure);
  ASSERT_GT(loopCount, 0);
  EXPECT_TRUE(closure.leftOpen());
  // Loops under 100 square pixels (ten pixels a side, the fit's error distance) aside.
  const std::vector<LoopFigures> holes = bySize(loopFigures(repairedLoops.data, loopPoints), 100.0);

  // The loops drawn: the outer loop first by size, then those holes.
  const std::vector<LoopFigures> drawn = bySize(loopFigures(out.loopPointsInt.data, out.loopPointCount), 100.0);
  ASSERT_EQ(drawn.size(), holes.size() + 1);
  EXPECT_LT(drawn[0].area, 0.0);
  const RegionWinding region(out.wholeBorder.data, out.wholeBorderCount);
  double holesArea = 0.0;
  for (size_t k = 1; k < drawn.size(); ++k) {
    EXPECT_GT(drawn[k].area, 0.0) << k;
    EXPECT_NEAR(drawn[k].area, std::fabs(holes[k - 1].area), 0.015 * std::fabs(holes[k - 1].area)) << k;
    EXPECT_FALSE(region.filled(drawn[k].meanX, drawn[k].meanY)) << k;
    holesArea += drawn[k].area;
  }
  // The outer loop less the holes is the filled region's area (counted on a 2-pixel grid).
  float left = out.wholeBorder.data[0].x, right = left, top = out.wholeBorder.data[0].y, bottom = top;
  for (int i = 0; i < out.wholeBorderCount; ++i) {
    left = std::min(left, out.wholeBorder.data[i].x);
    right = std::max(right, out.wholeBorder.data[i].x);
    top = std::min(top, out.wholeBorder.data[i].y);
    bottom = std::max(bottom, out.wholeBorder.data[i].y);
  }
  double filledArea = 0.0;
  for (double y = top + 1.0; y < bottom; y += 2.0)
    for (double x = left + 1.0; x < right; x += 2.0) filledArea += region.filled(x, y) ? 4.0 : 0.0;
  EXPECT_NEAR(-drawn[0].area - holesArea, filledArea, 0.02 * filledArea);

  // The ink is drawn: every point of the stroke's centre line lies in the outline's fill.
  const auto sampled = sampledLoops(out);
  int outside = 0;
  for (int i = 0; i < out.keptCount; ++i)
    if (windingAround(sampled, out.keptPoints.data[i].x, out.keptPoints.data[i].y) == 0) ++outside;
  EXPECT_EQ(outside, 0);
}

TEST_F(ContourLongStrokesTest, TracedOutlinesFollowTheFilledRegion) {
  // Strokes far beyond the pool: every one gets an outline within the cap whose curves run along
  // the boundary of the region its border fills (checked with the tests' own winding count). The
  // fit strays up to 10 pixels from the traced loops, which lie within two pixels of the region:
  // measured at most 9.4 pixels for scribbles, tangles and cross-outs, whose fill then also holds
  // every point of the stroke's centre line. A long plain stroke's outline cannot keep to 10
  // pixels within the cap (about 140 waves a side against 255 cubics), so its loops are refitted
  // coarser until they fit: measured up to 103 pixels off, and its centre line may leave the fill.
  struct Row {
    StrokeShape shape;
    int points;
    double near;           // pixels
    bool fitsAtFirstBound;  // the centre line then lies inside the fill
  };
  const Row rows[] = {{StrokeShape::kScribble, 4000, 14, true}, {StrokeShape::kScribble, 8000, 14, true},
                      {StrokeShape::kTangle, 4000, 14, true},   {StrokeShape::kTangle, 8000, 14, true},
                      {StrokeShape::kZigzag, 4000, 14, true},   {StrokeShape::kZigzag, 8000, 14, true},
                      {StrokeShape::kPlain, 4000, 120, false},  {StrokeShape::kPlain, 8000, 120, false}};
  for (const Row& row : rows)
    for (const ContourStyleParams& style : kContourStyles) {
      SCOPED_TRACE(testing::Message() << StrokeShapeName(row.shape) << " of " << row.points << " points, style "
                                      << style.styleId);
      Outpoint out;
      ASSERT_TRUE(outlineSeeded(row.shape, row.points, style.styleId, out));
      expectWellFormed(out);
      EXPECT_EQ(out.repairedBorderCount, 0);  // traced
      EXPECT_EQ(cb_check_mempool_point(), 0u);
      const RegionWinding region(out.wholeBorder.data, out.wholeBorderCount);
      const auto sampled = sampledLoops(out);
      int far = 0;
      for (const auto& loop : sampled)
        for (const auto& p : loop) far += region.boundaryWithin(p.first, p.second, row.near) ? 0 : 1;
      EXPECT_EQ(far, 0);
      if (!row.fitsAtFirstBound) continue;
      int outside = 0;
      for (int i = 0; i < out.keptCount; ++i)
        if (windingAround(sampled, out.keptPoints.data[i].x, out.keptPoints.data[i].y) == 0) ++outside;
      EXPECT_EQ(outside, 0);
    }
}

}  // namespace
