// Double-precision references and signal helpers shared by the voice effect's tests.
#include "sv_test_util.h"

#include <cmath>

namespace svtest {

std::vector<cd> dft(const std::vector<cd>& x, int sign) {
  const size_t n = x.size();
  std::vector<cd> out(n);
  for (size_t k = 0; k < n; ++k) {
    cd sum = 0;
    for (size_t i = 0; i < n; ++i) {
      // Taking k * i modulo n first keeps the angle within one turn, where sine and cosine lose no
      // accuracy to a large argument. With n = 512 and k = i = 511 the product 261121 reduces to
      // 1.
      const double th = sign * 2.0 * M_PI * static_cast<double>((k * i) % n) / static_cast<double>(n);
      sum += x[i] * cd(std::cos(th), std::sin(th));
    }
    out[k] = sum;
  }
  return out;
}

double serDb(const std::vector<double>& want, const std::vector<double>& got) {
  double s = 0, e = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    s += want[i] * want[i];
    e += (want[i] - got[i]) * (want[i] - got[i]);
  }
  // Identical signals would divide by zero, so they score 300 dB, far above the thresholds of 64
  // and 70 dB that the transform tests set.
  if (e == 0) return 300.0;
  return 10.0 * std::log10(s / e);
}

std::vector<int32_t> noise(int n, int32_t amplitude, uint32_t seed) {
  std::vector<int32_t> out(n);
  uint64_t state = seed * 6364136223846793005ull + 1442695040888963407ull;
  for (int i = 0; i < n; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits fit a double exactly, so dividing by 2^53 cannot round up to 1.
    const double u = static_cast<double>(state >> 11) / 9007199254740992.0;   // [0, 1)
    out[i] = static_cast<int32_t>(std::lround((2.0 * u - 1.0) * amplitude));
  }
  return out;
}

double rms(const std::vector<double>& x, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) s += x[i] * x[i];
  return std::sqrt(s / static_cast<double>(to - from));
}

double measuredCycles(const std::vector<double>& x, size_t from) {
  size_t first = 0, last = 0;
  int crossings = 0;
  for (size_t i = from + 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      if (!crossings) first = i;
      last = i;
      ++crossings;
    }
  }
  // Crossings bound whole periods, one fewer than their count: rises at 50, 100 and 150 give 2 /
  // 100 = 0.02. Fewer than two give 0.
  return crossings < 2 ? 0.0 : (crossings - 1) / static_cast<double>(last - first);
}

}  // namespace svtest
