// Stroke segmentation: the dot test, corners, the fit-error split, the classification rules, the
// limits of the pool and of the segment array, and the invariants on generated characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calligraphy/engine/engine_block.h"
#include "calligraphy/engine/mem_pool.h"
#include "caoshu.h"
#include "preprocess.h"
#include "segment_analysis.h"
#include "segmentation.h"
#include "style_transforms.h"
#include "engine_fixture.h"
#include "calligraphy/tests/handwriting.h"

namespace {

constexpr uint16_t M = 0xFFFF;

class SegmentationTest : public EngineTest {
 protected:
  // Divides list (strokes closed, no end marker) into the block's segment array.
  int divide(std::vector<uint16_t>& list, double tolerance, int* count) {
    return DivideStroke(list.data(), static_cast<int>(list.size() / 2), block()->segments, count,
                        tolerance);
  }
  const stStrokeSegmentCbe& seg(int i) { return block()->segments[i]; }
};

// n points from (x, y) in steps of (dx, dy), then the stroke's closing marker.
void line(std::vector<uint16_t>* list, int n, int x, int y, int dx, int dy, bool close = true) {
  for (int k = 0; k < n; ++k) {
    list->push_back(static_cast<uint16_t>(x + k * dx));
    list->push_back(static_cast<uint16_t>(y + k * dy));
  }
  if (close) list->insert(list->end(), {M, 0});
}

TEST_F(SegmentationTest, WorkedCasesAtTolerance10) {
  // Tolerance 10 (pen width 30): the dot test compares with 17 x 100 = 1,700.
  std::vector<uint16_t> dense;  // 1 px apart: A, B, C, D at 0, 10, 30, 39: m = 581
  line(&dense, 40, 100, 100, 1, 0);
  std::vector<uint16_t> sparse;  // 5 px apart: m = 14,525
  line(&sparse, 40, 100, 100, 5, 0);
  std::vector<uint16_t> tiny;
  line(&tiny, 3, 100, 100, 2, 1);
  std::vector<uint16_t> ell;  // the corner is the 20th point, (195, 100)
  line(&ell, 20, 100, 100, 5, 0, false);
  line(&ell, 20, 195, 105, 0, 5);

  // A double bend: one step on the diagonal between the horizontal and the vertical. Both bends
  // have the cosine 0.2425 and lie one pair apart, so both cut; the piece between is a dot.
  std::vector<uint16_t> twin;
  line(&twin, 20, 100, 100, 5, 0, false);
  line(&twin, 1, 200, 105, 0, 0, false);
  line(&twin, 19, 200, 110, 0, 5);
  // A lopsided bend: corners at the 20th, 21st and 22nd points with cosines 0.28, 0.15 and
  // 0.42; only the sharpest, the 21st, cuts.
  std::vector<uint16_t> bend;
  line(&bend, 20, 100, 100, 5, 0, false);
  line(&bend, 1, 199, 102, 0, 0, false);
  line(&bend, 19, 200, 107, 0, 5);

  struct Piece {
    uint16_t strokeWord;
    uint8_t location;
    uint8_t kind;
    int firstPair;
    int pointCount;
  };
  struct Row {
    const char* name;
    std::vector<uint16_t>* list;
    std::vector<Piece> pieces;
  };
  const Row rows[] = {
      {"40 points 1 px apart are a dot", &dense, {{0, 4, kStrokeDian, 0, 40}}},
      {"40 points 5 px apart are one piece", &sparse, {{0x4001, 4, kStrokeHeng, 0, 40}}},
      {"three points are a dot", &tiny, {{0, 4, kStrokeDian, 0, 3}}},
      {"an L is cut at its corner", &ell,
       {{0x8001, 1, kStrokeHeng, 0, 20}, {0x4001, 3, kStrokeShu, 19, 21}}},
      {"equal corners within two pairs both cut", &twin,
       {{0x8001, 1, kStrokeHeng, 0, 20}, {0x8001, 2, kStrokeDian, 19, 2}, {0x4001, 3, kStrokeShu, 20, 20}}},
      {"only the sharper of close corners cuts", &bend,
       {{0x8001, 1, kStrokeHeng, 0, 21}, {0x4001, 3, kStrokeShu, 20, 20}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int count = -1;
    ASSERT_EQ(divide(*row.list, 10.0, &count), 0);
    ASSERT_EQ(count, static_cast<int>(row.pieces.size()));
    const auto* list = reinterpret_cast<Point2us*>(row.list->data());
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      const Piece& want = row.pieces[i];
      EXPECT_EQ(seg(i).strokeWord, want.strokeWord);
      EXPECT_EQ(seg(i).location, want.location);
      EXPECT_EQ(seg(i).kind, want.kind);
      EXPECT_EQ(seg(i).points, list + want.firstPair);
      EXPECT_EQ(seg(i).pointCount, want.pointCount);
    }
  }
  // The dot's cubic samples its points at 0, n/4, 3n/4 and n - 1; its length is sqrt(m).
  int count = 0;
  ASSERT_EQ(divide(dense, 10.0, &count), 0);
  EXPECT_EQ(seg(0).bezier.pt[1].x, 110);
  EXPECT_EQ(seg(0).bezier.pt[2].x, 130);
  EXPECT_EQ(seg(0).bezier.pt[3].x, 139);
  EXPECT_DOUBLE_EQ(seg(0).length, std::sqrt(581.0));
  // The straight piece's length is the sum of its steps.
  ASSERT_EQ(divide(sparse, 10.0, &count), 0);
  EXPECT_DOUBLE_EQ(seg(0).length, 195.0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(SegmentationTest, LongCurveIsSplitWhereTheFitErrorGrows) {
  // Three quarters of a circle of radius 300, points about 5 px apart: one cubic cannot follow
  // it, so the accumulated error passes 8 x 38 and the stroke is split into continuation pieces.
  std::vector<uint16_t> arc;
  for (int k = 0; k <= 280; ++k) {
    const double a = 1.5 * M_PI * k / 280;
    arc.push_back(static_cast<uint16_t>(1000 + 300 * std::cos(a)));
    arc.push_back(static_cast<uint16_t>(1000 - 300 * std::sin(a)));
  }
  arc.insert(arc.end(), {M, 0});
  int count = 0;
  ASSERT_EQ(divide(arc, 10.0, &count), 0);
  ASSERT_GE(count, 2);
  EXPECT_EQ(seg(0).strokeWord, 0x4001);
  EXPECT_EQ(seg(0).location, 1);
  for (int i = 1; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seg(i).strokeWord, 0xC001);
    EXPECT_EQ(seg(i).location, i + 1 == count ? 3 : 2);
    EXPECT_EQ(seg(i).points, seg(i - 1).points + seg(i - 1).pointCount - 1) << "shares a point";
    EXPECT_GE(seg(i).pointCount, 10);
  }
  EXPECT_GT(seg(0).pointCount, 21) << "no break at or before the 20th point";
}

TEST_F(SegmentationTest, ClassificationRules) {
  struct Row {
    const char* name;
    uint16_t style;
    stPointCbe cubic;
    uint8_t kind;
    uint16_t directionBits;
  };
  const Row rows[] = {
      // Default rules; dy is positive when the piece rises on the screen.
      {"rising right at 45 degrees: Ti", 0, {{{0, 100}, {33, 67}, {67, 33}, {100, 0}}}, kStrokeTi, 0},
      {"right and slightly down: Heng", 0, {{{0, 0}, {33, 3}, {67, 7}, {100, 10}}}, kStrokeHeng, 0},
      {"left and down at 45 degrees: Pie", 0, {{{100, 0}, {67, 33}, {33, 67}, {0, 100}}}, kStrokePie, 0},
      {"right and steeply down: Na", 0, {{{0, 0}, {10, 20}, {20, 40}, {30, 60}}}, kStrokeNa, 0},
      {"straight down: Shu", 0, {{{50, 0}, {50, 30}, {50, 60}, {50, 100}}}, kStrokeShu, 0},
      {"straight up: Ti", 0, {{{50, 100}, {50, 60}, {50, 30}, {50, 0}}}, kStrokeTi, 0},
      {"left and rising: Gou", 0, {{{100, 100}, {67, 67}, {33, 33}, {0, 0}}}, kStrokeGou, 0},
      // Brush style 17: a handle far off the chord is a curve; the same leftward rise is Hu.
      {"brush: bowed piece is Hu", 17, {{{0, 0}, {50, 60}, {100, 60}, {100, 0}}}, kStrokeHu, 0},
      {"brush: straight Heng stays", 17, {{{0, 0}, {33, 0}, {67, 0}, {100, 0}}}, kStrokeHeng, 0},
      {"brush: left and rising is Hu", 17, {{{100, 100}, {67, 67}, {33, 33}, {0, 0}}}, kStrokeHu, 0},
      // Print style 22: lines and arcs with direction bits.
      {"print: right and down at 45 degrees", 22, {{{0, 0}, {33, 33}, {67, 67}, {100, 100}}},
       kStrokeLine, 0x40 | 0x10},
      {"print: handles on one side", 22, {{{0, 0}, {30, 40}, {70, 40}, {100, 0}}}, kStrokeArcC, 0x40},
      {"print: handles on both sides", 22, {{{0, 100}, {30, 140}, {70, 60}, {100, 100}}}, kStrokeArcS,
       0x40},
      {"print: no chord is a dot", 22, {{{5, 5}, {6, 6}, {7, 7}, {5, 5}}}, kStrokeDian, 0x80 | 0x10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    block()->style.currentStyle = row.style;
    stStrokeSegmentCbe s{};
    s.bezier = row.cubic;
    ClassifyStroke(&s);
    EXPECT_EQ(s.kind, row.kind);
    EXPECT_EQ(s.flags, row.directionBits);
  }
}

TEST_F(SegmentationTest, CoincidentPointsFitWithoutNaN) {
  // With pen width 0 the dot test passes nothing on: 30 points on one spot reach the fit with a
  // length of 0.
  std::vector<uint16_t> still;
  line(&still, 30, 321, 123, 0, 0);
  int count = 0;
  ASSERT_EQ(divide(still, 0.0, &count), 0);
  ASSERT_EQ(count, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(seg(0).bezier.pt[k].x, 321);
    EXPECT_EQ(seg(0).bezier.pt[k].y, 123);
  }
  EXPECT_EQ(seg(0).length, 0.0);
  EXPECT_EQ(seg(0).location, 4);
}

TEST_F(SegmentationTest, PoolShortageFailsCleanly) {
  // As the room left in the pool grows, the division first cannot take its break list (9), then
  // cannot fit a piece (1: the split's arrays, the fit's arrays or the solver's), then succeeds.
  // Every call gives back what it took, and no success comes with a piece left unfitted.
  std::vector<uint16_t> ell;
  line(&ell, 20, 100, 100, 5, 0, false);
  line(&ell, 20, 195, 105, 0, 5);
  int count = 0;
  ASSERT_EQ(divide(ell, 10.0, &count), 0);
  const stStrokeSegmentCbe reference0 = seg(0), reference1 = seg(1);

  int last = kCbPoolExhausted;
  bool sawFitFailure = false;
  for (uint32_t room = 0; room < 2000 && last != 0; ++room) {
    SCOPED_TRACE(room);
    std::memset(block()->segments, 0, 2 * sizeof(stStrokeSegmentCbe));
    void* hog = nullptr;
    const int taken = cb_malloc_new(&hog, kCbPoolSize - 8 - room);
    ASSERT_NE(hog, nullptr);
    const int result = divide(ell, 10.0, &count);
    EXPECT_EQ(cb_check_mempool_point(), static_cast<uint32_t>(taken));
    cb_free(static_cast<unsigned>(taken));
    if (result == kCbPoolExhausted) {
      EXPECT_EQ(last, kCbPoolExhausted) << "9 only before the break list fits";
      EXPECT_EQ(count, 0);
    } else if (result == kCbNoSegment) {
      sawFitFailure = true;
      EXPECT_LE(count, 1);
    } else {
      ASSERT_EQ(result, 0);
      ASSERT_EQ(count, 2);
      EXPECT_EQ(std::memcmp(&seg(0), &reference0, sizeof reference0), 0);
      EXPECT_EQ(std::memcmp(&seg(1), &reference1, sizeof reference1), 0);
    }
    last = result;
  }
  EXPECT_EQ(last, 0);
  EXPECT_TRUE(sawFitFailure);

  // The fit alone: no room leaves the piece as it was.
  stStrokeSegmentCbe piece{};
  piece.points = reinterpret_cast<Point2us*>(ell.data());
  piece.pointCount = 20;
  piece.bezier = stPointCbe{{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
  void* hog = nullptr;
  const int taken = cb_malloc_new(&hog, kCbPoolSize - 8);
  double parameters[20], length = -1.0;
  EXPECT_EQ(FitSegmentBezier(&piece, parameters, &length), kCbPoolExhausted);
  EXPECT_EQ(piece.bezier.pt[1].x, 3);
  EXPECT_EQ(length, -1.0);
  cb_free(static_cast<unsigned>(taken));
}

TEST_F(SegmentationTest, ListsWithoutTheirClosingMarker) {
  // Leading markers are skipped and a last stroke without its marker still ends at its last
  // point, also when it is a single point (its start and its end are both breaks).
  std::vector<uint16_t> list = {M, 0, M, 0, 10, 10, M, 0, 50, 50};
  int count = 0;
  ASSERT_EQ(divide(list, 10.0, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(seg(0).points, reinterpret_cast<Point2us*>(list.data()) + 2);
  EXPECT_EQ(seg(1).pointCount, 1);
  EXPECT_EQ(seg(1).location, 4);
  std::vector<uint16_t> lone = {50, 50};
  ASSERT_EQ(divide(lone, 10.0, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(seg(0).kind, kStrokeDian);
  std::vector<uint16_t> none = {M, 0, M, 0};
  ASSERT_EQ(divide(none, 10.0, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
}

TEST_F(SegmentationTest, SegmentArrayNeverOverflows) {
  // 7,510 one-point strokes make 7,510 dot pieces, one more than the array holds.
  std::vector<uint16_t> dots;
  for (int i = 0; i < 7510; ++i) dots.insert(dots.end(), {static_cast<uint16_t>(i % 4000), 7, M, 0});
  int count = 0;
  EXPECT_EQ(divide(dots, 10.0, &count), kCbTooManySegments);
  EXPECT_EQ(count, 7509);
  EXPECT_EQ(cb_check_mempool_point(), 0u);
  dots.resize(dots.size() - 4);
  EXPECT_EQ(divide(dots, 10.0, &count), 0);
  EXPECT_EQ(count, 7509);
}

TEST_F(SegmentationTest, GeneratedCharactersDivideConsistently) {
  for (Glyph glyph : kAllGlyphs) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(GlyphName(glyph));
      SCOPED_TRACE(seed);
      PenSampling pen;
      pen.seed = seed;
      const Handwriting hw = WriteGlyph(glyph, pen);
      std::vector<uint16_t> work(65536 * 2);
      uint16_t n = 0;
      ASSERT_EQ(CbePreProc_New(hw.list.data(), static_cast<unsigned>(hw.pairCount()), 38,
                               work.data(), &n), 0);
      int count = 0;
      ASSERT_EQ(DivideStroke(work.data(), n, block()->segments, &count, 10.0), 0);
      EXPECT_EQ(cb_check_mempool_point(), 0u);
      ASSERT_GT(count, 0);
      const auto* list = reinterpret_cast<const Point2us*>(work.data());
      int previousStroke = 0;
      for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const stStrokeSegmentCbe& s = seg(i);
        ASSERT_GE(s.points, list);
        ASSERT_LE(s.points + s.pointCount, list + n);
        EXPECT_EQ(s.bezier.pt[0].x, s.points[0].x);
        EXPECT_EQ(s.bezier.pt[3].y, s.points[s.pointCount - 1].y);
        // A piece starts a chain exactly when the one before ended one.
        const bool starts = i == 0 || seg(i - 1).location == 3 || seg(i - 1).location == 4;
        EXPECT_EQ(s.location == 1 || s.location == 4, starts);
        const bool ends = i + 1 == count || s.points + s.pointCount - 1 != seg(i + 1).points;
        EXPECT_EQ(s.location == 3 || s.location == 4, ends);
        if (s.strokeWord == 0) {
          EXPECT_EQ(s.kind, kStrokeDian);
          EXPECT_EQ(s.location, 4);
          continue;
        }
        const int stroke = s.strokeWord & 0x3FFF;
        EXPECT_TRUE(stroke == previousStroke || stroke > previousStroke);
        EXPECT_LE(stroke, hw.strokeCount);
        if (!starts) {
          EXPECT_EQ(stroke, previousStroke) << "a chain stays in its stroke";
        }
        previousStroke = stroke;
      }
      if (glyph == Glyph::kShi) {
        ASSERT_EQ(count, 2);
        EXPECT_EQ(seg(0).kind, kStrokeHeng) << "a left-to-right horizontal";
        EXPECT_EQ(seg(1).kind, kStrokeShu) << "a downward vertical";
      }
    }
  }
}

TEST_F(SegmentationTest, GeneratedCharactersPassEveryStage) {
  // The stages in the pipeline's order, with the lists passing between a work list and the
  // block's transformed list: every call succeeds and leaves the pool empty, and the segments
  // come out classified by the default rules with widths set.
  uint16_t* transformed = block()->points;
  std::vector<uint16_t> work(65536 * 2);
  for (Glyph glyph : kAllGlyphs) {
    SCOPED_TRACE(GlyphName(glyph));
    PenSampling pen;
    pen.size = 300.0;
    pen.seed = 7;
    const Handwriting hw = WriteGlyph(glyph, pen);
    uint16_t n = 0;
    ASSERT_EQ(CbePreProc_New(hw.list.data(), static_cast<unsigned>(hw.pairCount()), 38, work.data(), &n), 0);
    ASSERT_EQ(cb_check_mempool_point(), 0u);
    ASSERT_EQ(TransformParamQB(work.data(), n, 4, transformed, &n), 0);
    ASSERT_EQ(cb_check_mempool_point(), 0u);
    ASSERT_EQ(TransformParamSTR(transformed, n, 1, work.data(), &n), 0);
    ASSERT_EQ(TransformParamCS(work.data(), n, 3, 4, 20, transformed, &n), 0);
    ASSERT_EQ(cb_check_mempool_point(), 0u);
    int count = 0;
    ASSERT_EQ(DivideStroke(transformed, n, block()->segments, &count, 10.0), 0);
    ASSERT_EQ(cb_check_mempool_point(), 0u);
    ASSERT_GT(count, 0);
    stStrokeSegmentCbe* s = block()->segments;
    double average = 0.0;
    ASSERT_EQ(SmoothSegment(s, count), 0);
    ASSERT_EQ(AnalyzeSegment(s, count, &average), 0);
    ASSERT_EQ(AdjustSegmentType(s, count), 0);
    ASSERT_EQ(TransformParamYY(s, count, average, 40, 5), 0);
    EXPECT_EQ(cb_check_mempool_point(), 0u);
    EXPECT_GT(average, 0.0);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_GE(s[i].kind, kStrokeHeng);
      EXPECT_LE(s[i].kind, kStrokeDian);
      EXPECT_GE(s[i].location, 1);
      EXPECT_LE(s[i].location, 4);
      for (uint8_t w : s[i].widthPercent) {
        EXPECT_GE(w, 3);
        EXPECT_LE(w, 100);
      }
    }
  }
}

}  // namespace
