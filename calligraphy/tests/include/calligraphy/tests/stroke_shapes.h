// Seeded pen strokes of the three shapes that stress the contour engine: a scribble (a pen
// wandering inside a small box, crossing its own path all the time), a cross-out zigzag (long
// strokes back and forth over each other) and a plain long stroke. Shared by the contour tests and
// the contour benchmarks, so both measure the same strokes.
#ifndef CALLIGRAPHY_TESTS_STROKE_SHAPES_H
#define CALLIGRAPHY_TESTS_STROKE_SHAPES_H

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "calligraphy/contour/geometry.h"

enum class StrokeShape { kScribble, kZigzag, kPlain, kTangle };

inline const char* StrokeShapeName(StrokeShape shape) {
  switch (shape) {
    case StrokeShape::kScribble: return "scribble";
    case StrokeShape::kZigzag: return "zigzag";
    case StrokeShape::kPlain: return "plain";
    case StrokeShape::kTangle: return "tangle";
  }
  return "?";
}

// Contour-style pen parameters as the built style database holds them (pen width p4 in hundredths
// of the pixel density, width variation p5), at the engine's default pixel density.
struct ContourStyleParams {
  int styleId;
  uint16_t p4;
  uint16_t p5;
};
constexpr ContourStyleParams kContourStyles[] = {{34, 100, 30}, {35, 120, 40}, {36, 80, 20}, {37, 60, 0}, {38, 150, 50}};
constexpr int kStrokePixelDensity = 38;

// n points of the given shape; the same seed gives the same stroke.
//  - scribble: a random walk of 3-pixel steps whose heading turns by up to 0.9 radians a step,
//    kept inside an 80-pixel box by turning back at its walls;
//  - zigzag: passes 160 pixels wide, 6 pixels between points, each pass 5 pixels lower;
//  - plain: a gentle wave, 6 pixels between points, running in rows of 1,500 pixels joined by
//    half circles, so that long strokes stay well inside the fitter's 16-bit coordinates;
//  - tangle: a pen rubbed to and fro over one spot: each step moves by up to 4 pixels in x and in
//    y at random, reflected at the walls of an 80-pixel box. Its steps turn at random every time,
//    so its border crosses itself far more often than the scribble's (its time on the plain
//    winding walk grew with about the cube of its points).
inline std::vector<ssTagPOINT> MakeStroke(StrokeShape shape, int n, uint32_t seed) {
  std::vector<ssTagPOINT> s;
  s.reserve(size_t(n));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> turn(-0.9, 0.9), start(0.0, 6.283185307179586);
  switch (shape) {
    case StrokeShape::kScribble: {
      const double left = 300, top = 300, box = 80;
      double x = left + box / 2, y = top + box / 2, heading = start(rng);
      for (int i = 0; i < n; ++i) {
        s.push_back({int(x), int(y), 0.0f, 0.0f});
        heading += turn(rng);
        double nx = x + 3 * std::cos(heading), ny = y + 3 * std::sin(heading);
        if (nx < left || nx > left + box) heading = 3.141592653589793 - heading;
        if (ny < top || ny > top + box) heading = -heading;
        x += 3 * std::cos(heading);
        y += 3 * std::sin(heading);
      }
      break;
    }
    case StrokeShape::kTangle: {
      std::uniform_real_distribution<double> step(-4.0, 4.0);
      const double left = 300, top = 300, box = 80;
      double x = left + box / 2, y = top + box / 2;
      for (int i = 0; i < n; ++i) {
        s.push_back({int(x), int(y), 0.0f, 0.0f});
        const double nx = x + step(rng);
        const double ny = y + step(rng);
        x = nx < left ? 2 * left - nx : (nx > left + box ? 2 * (left + box) - nx : nx);
        y = ny < top ? 2 * top - ny : (ny > top + box ? 2 * (top + box) - ny : ny);
      }
      break;
    }
    case StrokeShape::kZigzag: {
      std::uniform_real_distribution<double> jitter(-1.0, 1.0);
      const int perPass = 160 / 6;
      for (int i = 0; i < n; ++i) {
        const int pass = i / perPass, k = i % perPass;
        const double along = 6.0 * (pass % 2 == 0 ? k : perPass - k);
        s.push_back({int(300 + along + jitter(rng)), int(300 + 5.0 * pass + 0.4 * k + jitter(rng)), 0.0f, 0.0f});
      }
      break;
    }
    case StrokeShape::kPlain: {
      const double phase = start(rng), pi = 3.141592653589793;
      const int turnSteps = 39;  // a half circle of about 75 pixels' radius
      double x = 200, y = 300, base = 0;
      int turning = 0, turnSign = 1;
      for (int i = 0; i < n; ++i) {
        s.push_back({int(x), int(y), 0.0f, 0.0f});
        double heading = base;
        if (turning > 0) {
          base += turnSign * pi / turnSteps;
          heading = base;
          --turning;
        } else if ((std::cos(base) > 0 && x > 1700) || (std::cos(base) < 0 && x < 200)) {
          turning = turnSteps;
          turnSign = std::cos(base) > 0 ? 1 : -1;  // always turning down the page
        } else {
          heading = base + 0.6 * std::sin(i / 9.0 + phase);
        }
        x += 6 * std::cos(heading);
        y += 6 * std::sin(heading);
      }
      break;
    }
  }
  return s;
}

#endif  // CALLIGRAPHY_TESTS_STROKE_SHAPES_H
