// The brush the calligraphy engine hands the contour engine: 16 vertices of a unit circle, vertex
// k at angle (16 - k) pi / 8, centred on the origin.
#ifndef CALLIGRAPHY_TESTS_CONTOUR_BRUSH_H
#define CALLIGRAPHY_TESTS_CONTOUR_BRUSH_H

#include <cmath>

#include "calligraphy/contour/contour_records.h"

inline Polygon circleBrush() {
  Polygon brush{};
  brush.count = 16;
  for (int k = 0; k < 16; ++k) {
    const double a = (16 - k) * 3.14159265358979 / 8.0;
    brush.vertices[k] = {float(std::cos(a)), float(std::sin(a)), 0.0f, 0.0f};
  }
  return brush;
}

#endif  // CALLIGRAPHY_TESTS_CONTOUR_BRUSH_H
