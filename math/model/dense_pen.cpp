// A dense pen over a path already drawn.
#include "math/model/dense_pen.h"

#include <algorithm>
#include <cmath>

#include "tools/ink/path_points.h"
#include "tools/ink/rng.h"

namespace dense_pen {

// A path of no points or one gives 0, since the loop starts at the second point.
double length(const std::vector<std::pair<int, int>>& path) {
  double total = 0;
  for (size_t i = 1; i < path.size(); ++i)
    total += std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
  return total;
}

std::vector<std::pair<int, int>> evenly(const std::vector<std::pair<int, int>>& path, int count) {
  std::vector<std::pair<int, int>> out;
  out.reserve(static_cast<size_t>(std::max(count, 2)));
  const bool spread = ink::evenlyAlong(path, count, [&](double x, double y) {
    out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
  });
  // When evenlyAlong reports failure, whatever out holds is dropped and the path comes back
  // unchanged.
  return spread ? out : path;
}

int Reading::count(double strokeLength, double em) const {
  if (perStroke > 0) return perStroke;
  // With perEm 100, a stroke of length 300 and an em of 200 this gives 150 points. The floor of 1
  // on em keeps the division finite.
  return std::clamp(static_cast<int>(std::lround(perEm * strokeLength / std::max(1.0, em))), 2, 1000);
}

Reading drawReading(uint64_t seed) {
  ink::Rng rng(ink::mix64(seed ^ 0x64656E7365ull));
  Reading r;
  // Being uniform in the logarithm makes 10 to 63 as likely as 63 to 400.
  if (rng.chance(0.5f)) r.perEm = std::exp(rng.uniform(std::log(10.0f), std::log(400.0f)));
  else r.perStroke = static_cast<int>(std::lround(std::exp(rng.uniform(std::log(40.0f), std::log(300.0f)))));
  return r;
}

void readAgain(std::vector<std::vector<std::pair<int, int>>>* strokes, uint64_t seed, double em) {
  // Drawn once before the loop, so all strokes share one density or one count.
  const Reading reading = drawReading(seed);
  for (auto& s : *strokes) s = evenly(s, reading.count(length(s), em));
}

}  // namespace dense_pen
