// A dense pen over a path already drawn: what a slow hand on a fast digitizer, or a device that
// hands over many points a stroke, gives for the same shape. The character and segmentation models
// learn ink of every density from it, so that what they answer follows the shape, not the number of
// points.
#ifndef MATH_MODEL_DENSE_PEN_H
#define MATH_MODEL_DENSE_PEN_H

#include <cstdint>
#include <utility>
#include <vector>

namespace dense_pen {

// `count` points (at least 2) evenly spaced along the polyline through `path`, both ends kept,
// rounded to whole units. A path without length (a tap) is returned as it is.
std::vector<std::pair<int, int>> evenly(const std::vector<std::pair<int, int>>& path, int count);

// The polyline's length.
double length(const std::vector<std::pair<int, int>>& path);

// How one drawing is read again, drawn from `seed` alone: half of the time one density for the whole
// drawing (10 to 400 points an em of path), else one count for every stroke (40 to 300 points, short
// strokes densest), both spread evenly on a log scale.
struct Reading {
  double perEm = 0;   // points an em of path, or 0
  int perStroke = 0;  // points a stroke, or 0
  // The point count of a stroke of `strokeLength` in a drawing whose em is `em` units (at least 2).
  int count(double strokeLength, double em) const;
};
Reading drawReading(uint64_t seed);

// Every stroke of a drawing whose em is `em` units read again by the reading drawn from `seed`.
void readAgain(std::vector<std::vector<std::pair<int, int>>>* strokes, uint64_t seed, double em);

}  // namespace dense_pen

#endif  // MATH_MODEL_DENSE_PEN_H
