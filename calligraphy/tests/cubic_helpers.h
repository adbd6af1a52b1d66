// Building and comparing u16 cubics in the tests of the Bezier toolkit.
#ifndef CALLIGRAPHY_TESTS_CUBIC_HELPERS_H
#define CALLIGRAPHY_TESTS_CUBIC_HELPERS_H

#include <gtest/gtest.h>

#include <cstdint>

#include "calligraphy/engine/cb_types.h"

inline stPointCbe cubic(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2,
                        uint16_t y2, uint16_t x3, uint16_t y3) {
  return stPointCbe{{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}};
}

// The eight-value form of a cubic that several functions take.
inline const uint16_t* values(const stPointCbe& c) { return reinterpret_cast<const uint16_t*>(c.pt); }
inline uint16_t* values(stPointCbe& c) { return reinterpret_cast<uint16_t*>(c.pt); }

inline void expectCubic(const stPointCbe& actual, const stPointCbe& expected) {
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(actual.pt[k].x, expected.pt[k].x) << "P" << k << ".x";
    EXPECT_EQ(actual.pt[k].y, expected.pt[k].y) << "P" << k << ".y";
  }
}

#endif  // CALLIGRAPHY_TESTS_CUBIC_HELPERS_H
