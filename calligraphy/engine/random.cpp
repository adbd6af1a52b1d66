// Linear congruential generator of the engine and its derived distributions.
#include "random.h"

#include <cmath>
#include <cstdint>

namespace {

uint32_t g_seed = 1;

// Two pi as the single-precision constant the generator has always used.
constexpr double kTwoPiF = 6.2831854820251465;

}  // namespace

void cb_srand(unsigned seed) { g_seed = seed; }

int cb_rand() {
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 16) & 0x7FFF);
}

double CbeGetUniformValue(double a, double b) { return a + (b - a) * (cb_rand() / 32767.0); }

double CbeGetGaussValue(double mean, double deviation) {
  double u1 = CbeGetUniformValue(0.0, 1.0);
  // The generator returns 0 about once in 32,768 draws; log(0) would make the value infinite.
  while (u1 == 0.0) u1 = CbeGetUniformValue(0.0, 1.0);
  const double u2 = CbeGetUniformValue(0.0, 1.0);
  return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::sin(u2 * kTwoPiF);
}
