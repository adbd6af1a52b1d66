// Random segments through every calculator and the dispatcher: the contract holds whatever the
// skeleton, width, kind, location and flags; the sanitizer build catches undefined behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "contour_dispatch.h"
#include "cursive_calculators.h"
#include "default_calculators.h"
#include "gungseoche_calculators.h"
#include "korean_calculators.h"
#include "lanvo_calculators.h"
#include "lishu_calculators.h"
#include "calligraphy/engine/mem_pool.h"
#include "print_calculators.h"
#include "engine_fixture.h"

namespace {

using CalculatorFuzzTest = EngineTest;

// Each calculator family adds its calculators here.
const CalContourFn kCalculators[] = {
    CalDefaultStyle,
    CalDefaultDian,
    CalDefaultStyle2,
    CalDefaultDian2,
    CalSmoothStyle,
    CalLanvoDian,
    CalLanvoHeng,
    CalLanvoShu,
    CalLanvoPie,
    CalLanvoNa,
    CalLanvoTi,
    CalLanvoGou,
    CalLiShuDian,
    CalLiShuHeng,
    CalLiShuShu,
    CalLiShuPie,
    CalLiShuNa,
    CalLiShuTi,
    CalLiShuGou,
    CalGungSeoCheHeng,
    CalGungSeoCheShu,
    CalGungSeoChePie,
    CalGungSeoCheNa,
    CalGungSeoCheTi,
    CalGungSeoCheHu,
    CalGungSeoCheDian,
    CalGungSeoCheSquareDot,
    CalHandPrintedLine,
    CalHandPrintedArcC,
    CalHandPrintedArcS,
    CalHandPrintedDian,
    CalItalicLine,
    CalItalicArcC,
    CalItalicArcS,
    CalItalicDian,
    CalRoundHandLine,
    CalRoundHandDian,
    CalCursiveHeng,
    CalCursiveShu,
    CalCursivePie,
    CalCursiveNa,
    CalCursiveTi,
    CalCursiveGou,
    CalCursiveDian,
    CalKoreanGulim,
    CalKoreanHeadline,
    CalHuminOldCheHeng,
    CalHuminOldCheShu,
    CalHuminOldChePie,
    CalHuminOldCheNa,
    CalHuminOldCheTi,
    CalHuminOldCheGou,
    CalHuminOldCheHu,
    CalHuminOldCheDian,
    CalHuminOldCheShortHeng,
    CalHuminOldCheShortNa,
    CalHuminOldCheShortPie,
    CalHuminOldCheShortShu,
    CalKoreanFatHeng,
    CalKoreanFatShu,
    CalKoreanFatPie,
    CalKoreanFatNa,
    CalKoreanFatTi,
    CalKoreanFatHu,
    CalKoreanFatDian,
};

// Each round builds one random segment, hands a copy to every calculator in the table, then sends
// another copy through the dispatcher. The fixed seed repeats the same sequence on each run with
// the same standard library, so a failing iteration number can be reproduced.
TEST_F(CalculatorFuzzTest, RandomSegmentsKeepTheContract) {
  std::mt19937 random(20261212);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // Coordinates mostly on a canvas, sometimes at the ends of the u16 range.
  auto coordinate = [&]() -> uint16_t {
    // One draw in ten lands at 0 to 3 and one in ten at 65532 to 65535, where offsetting a point
    // can leave the u16 range; the other eight stay within 0 to 2000.
    switch (pick(0, 9)) {
      case 0: return uint16_t(pick(0, 3));
      case 1: return uint16_t(65535 - pick(0, 3));
      default: return uint16_t(pick(0, 2000));
    }
  };
  Point2us points[8];
  for (int iteration = 0; iteration < 20000; ++iteration) {
    stStrokeSegmentCbe s{};
    for (Point2us& p : s.bezier.pt) p = {coordinate(), coordinate()};
    // Coincident control points give a zero start tangent, and below a zero chord, which
    // independent draws would almost never produce.
    if (pick(0, 4) == 0) s.bezier.pt[1] = s.bezier.pt[0];
    if (pick(0, 4) == 0) s.bezier.pt[3] = s.bezier.pt[0];
    const double lengths[] = {0.0, 1e-9, 0.5, 3.0, 40.0, 400.0, 1e6};
    // The length is drawn independently of the skeleton, so the two may contradict each other; 0.0
    // and 1e-9 probe divisions by it.
    s.length = lengths[pick(0, 6)];
    for (Point2us& p : points) p = {coordinate(), coordinate()};
    // The count below is drawn separately, so a null pointer can come with a nonzero count. Its
    // upper limit of 8 matches the array and must not exceed it.
    s.points = pick(0, 9) == 0 ? nullptr : points;
    s.pointCount = uint16_t(pick(0, 8));
    s.flags = uint16_t(pick(0, 0xFFFF));
    s.kind = uint8_t(pick(0, 12));
    s.location = uint8_t(pick(0, 5));
    for (uint8_t& w : s.widthPercent) w = uint8_t(pick(0, 255));
    const uint16_t widths[] = {0, 1, 100, 1000, 65535};
    const uint16_t width = pick(0, 3) == 0 ? widths[pick(0, 4)] : uint16_t(pick(0, 300));
    // Calculators take no style argument, so the style is set in the shared block; the dispatcher
    // call below receives the same value.
    block()->style.currentStyle = uint16_t(pick(0, 40));
    SCOPED_TRACE(iteration);

    for (CalContourFn calculator : kCalculators) {
      // Calculators write to the flags, so each gets a fresh copy and s stays the reference for
      // the checks.
      stStrokeSegmentCbe copy = s;
      stStrokeSegmentContourCbe record;
      std::memset(&record, 0, sizeof record);
      const int result = calculator(&copy, width, &record);
      if (result == -1) {
        // Refused: another kind leaves the flags alone, a segment of no length clears its head
        // count.
        stStrokeSegmentContourCbe zero;
        std::memset(&zero, 0, sizeof zero);
        EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0);
        // For example, flags 0xAB12 must come back as 0xAB12 or 0x0B12.
        EXPECT_TRUE(copy.flags == s.flags || copy.flags == (s.flags & 0x0FFF)) << copy.flags;
        continue;
      }
      ASSERT_LE(record.headCount, kCbMaxCapCubics);
      ASSERT_LE(record.tailCount, kCbMaxCapCubics);
      EXPECT_EQ(result, record.headCount + record.tailCount + 2);
      // With 2 head cubics, 3 tail cubics and a low byte of 0x48, the flags become 0x2348 and the
      // result is 7, the two sides included.
      EXPECT_EQ(copy.flags, (s.flags & 0xFF) | (record.headCount << 12) | (record.tailCount << 8));
    }
    uint16_t out[kCbMaxSegmentCubics * 8];
    uint16_t count = 0;
    stStrokeSegmentCbe copy = s;
    // A calculator may refuse with -1, but the dispatcher must succeed for every segment,
    // including kinds and lengths that calculators turn down.
    ASSERT_EQ(CalContour(&copy, width, out, &count, block()->style.currentStyle), 0);
    EXPECT_GE(count, 2);
    EXPECT_LE(count, kCbMaxSegmentCubics);
    // The pool is checked once per round, so scratch kept by a calculator above also shows up
    // here.
    EXPECT_EQ(cb_check_mempool_point(), 0u);
  }
}

}  // namespace
