// Cubic Bernstein basis functions.
#include "calligraphy/engine/bernstein.h"

// Gives the weights of a cubic's four control points at t, which together sum to 1.
float B0(float t) {
  const float s = 1.0f - t;
  return s * s * s;
}

float B1(float t) {
  const float s = 1.0f - t;
  return 3.0f * t * s * s;
}

float B2(float t) { return 3.0f * t * t * (1.0f - t); }

float B3(float t) { return t * t * t; }
