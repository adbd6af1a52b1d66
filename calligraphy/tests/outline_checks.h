// What every caller of a contour's output relies on.
#ifndef CALLIGRAPHY_TESTS_OUTLINE_CHECKS_H
#define CALLIGRAPHY_TESTS_OUTLINE_CHECKS_H

#include <gtest/gtest.h>

#include "calligraphy/contour/contour_records.h"

// Cubics of four points between loop markers, at most 1023 entries, the last entry a marker.
inline void expectWellFormed(const Outpoint& out) {
  ASSERT_GT(out.outputCount, 0);
  ASSERT_LE(out.outputCount, 1023);
  int run = 0;
  for (int i = 0; i < out.outputCount; ++i) {
    const ssTagPOINT& p = out.outputPoints.data[i];
    if (p.x == -1024 && p.y == -1024) {
      EXPECT_EQ(run % 4, 0) << i;
      EXPECT_GT(run, 0) << i;
      run = 0;
    } else {
      ++run;
    }
  }
  EXPECT_EQ(run, 0);
}

#endif  // CALLIGRAPHY_TESTS_OUTLINE_CHECKS_H
