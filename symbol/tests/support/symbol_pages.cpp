// Test pages and models for the symbol finder.
#include "symbol/tests/support/symbol_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "symbol/hwr/global_preproc.h"
#include "symbol/hwr/scr_engine.h"

namespace symbol_pages {
namespace {

using HWR::SymbolModel;
using symbol_model::SymbolModelData;

// Draws the handwriting the symbol finder's tests run on and builds the models they classify with.
// Random but seeded drawing functions make symbols and character-like strokes, makePage lays them
// out in a grid and notes which symbols should be reported, and ink turns strokes into the
// detector's coordinate pairs. For trainedModel, drawn samples take the library's own path from
// points to reduced features, and the results become prototypes and distance limits. constantModel
// skips all drawing and fixes the answer instead. One generator is passed through the drawing
// calls, so an added or removed draw changes everything drawn after it.
constexpr double kPi = 3.14159265358979323846;
// Prototypes are stored class by class, so prototype p belongs to class p / kPerClass; with 16 per
// class, number 35 is class 2's.
constexpr int kPerClass = SymbolModel::kPrototypes / SymbolModel::kClasses;

// Both ends are included. The standard does not fix the numbers this distribution gives, so a
// seed's page may differ from one standard library to another.
int uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Multiplies before dividing, so k = n lands exactly on b; steps between are cut towards a. From
// 10 to 15 with k = 1 and n = 2 the result is 10 + 5 / 2 = 12. n must not be 0.
Point lerp(Point a, Point b, int k, int n) { return {a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n}; }

// A closed curve from a parametric function over [0, 1], about 3 units between points.
template <typename F>
Stroke curve(F f, int samples) {
  Stroke s;
  // Both t = 0 and t = 1 are sampled, which brings a closed curve back to its start.
  for (int k = 0; k <= samples; ++k) {
    const Point p = f(double(k) / samples);
    // Rounding to whole units can put neighbouring samples on the same point; only the first is
    // kept.
    if (s.empty() || p.x != s.back().x || p.y != s.back().y) s.push_back(p);
  }
  return s;
}

// The page's y grows downwards, so angles turn clockwise as seen: 90 degrees is the bottom of the
// circle and -90 the top.
Point polar(Point c, double r, double degrees) {
  const double a = degrees * kPi / 180;
  return {c.x + int(std::lround(r * std::cos(a))), c.y + int(std::lround(r * std::sin(a)))};
}

// The reduced features of one window of character points under a matrix.
std::vector<std::int8_t> reduced(const std::vector<unsigned char>& points, const std::vector<std::int16_t>& matrix,
                                 std::vector<unsigned char>* featuresOut) {
  std::vector<unsigned char> x(1024), y(1024);
  std::vector<std::uint16_t> scratch(4096);
  MHW_ONLINE_CHAR_DATA character{};
  character.x = x.data();
  character.y = y.data();
  std::vector<unsigned char> copy = points;
  auto* work = reinterpret_cast<unsigned char*>(scratch.data());
  const long bytes = static_cast<long>(scratch.size() * 2);
  std::vector<unsigned char> features(SymbolModel::kFeatures);
  // A sample without features ends the test program, since a model built from it would mean
  // nothing.
  if (HWR::SCRPreproc::NormalizeOnlineCharacter(copy.data(), static_cast<short>(copy.size() / 2), 0, &character, work,
                                                bytes) < 1 ||
      HWR::SCRFeature::ExtractCharacterFeatures(&character, features.data(), work, bytes) < 1)
    std::abort();
  if (featuresOut != nullptr) *featuresOut = features;
  std::vector<std::int8_t> out(SymbolModel::kReduced);
  // An empty matrix leaves the result at zeros: trainedModel calls it that way to get the raw
  // features before its matrix exists.
  if (!matrix.empty())
    HWR::SCRRecogCommon::TransformFeatureVector(features.data(), SymbolModel::kFeatures,
                                                reinterpret_cast<signed char*>(out.data()), SymbolModel::kReduced,
                                                matrix.data(), -65);
  return out;
}

// The character points the detection sends for a window made of these strokes.
std::vector<unsigned char> windowPoints(const std::vector<Stroke>& strokes) {
  std::vector<std::uint16_t> pairs = ink(strokes);
  const int count = static_cast<int>(pairs.size() / 2);
  std::vector<unsigned char> out(2 * count + 2);
  int n = 0;
  HWR::GlobalPreproc::ResizePntData(pairs.data(), static_cast<short>(count), out.data(), &n);
  // Cuts the buffer to the points actually written, because reduced takes the point count from the
  // vector's size.
  out.resize(2 * n);
  return out;
}

// Rounds the magnitude up for a positive v: 1000 gives -(100,352,079 / 80) = -1,254,400. The
// product is taken in 64 bits, and the result fits 32 bits up to a v of about 1.7 million.
std::int32_t biasFor(std::int64_t v) { return static_cast<std::int32_t>(-((v * 100352 + 79) / 80)); }

}  // namespace

// Strokes {(4,9)} and {(1,2)} become 4, 9, FFFF, 0, 1, 2, FFFF, FFFF. Coordinates must not be
// negative: an x of -1 would turn into 0xFFFF and read as an end pair.
std::vector<std::uint16_t> ink(const std::vector<Stroke>& strokes) {
  std::vector<std::uint16_t> out;
  for (const Stroke& s : strokes) {
    for (const Point& p : s) {
      out.push_back(static_cast<std::uint16_t>(p.x));
      out.push_back(static_cast<std::uint16_t>(p.y));
    }
    out.push_back(0xFFFF);
    out.push_back(0);
  }
  // Turns the last stroke end into the ink end. Without strokes there is no end pair at all.
  if (!out.empty()) out.back() = 0xFFFF;
  return out;
}

// Same points as ink gives, but signed and for a single stroke, closed by -1, -1; coordinates have
// to stay below 32,768.
std::vector<std::int16_t> javaStroke(const Stroke& stroke) {
  std::vector<std::int16_t> out;
  for (const Point& p : stroke) {
    out.push_back(static_cast<std::int16_t>(p.x));
    out.push_back(static_cast<std::int16_t>(p.y));
  }
  out.push_back(-1);
  out.push_back(-1);
  return out;
}

Stroke line(Point a, Point b) { return polyline({a, b}); }

// Needs at least one corner, as the first one is read unchecked.
Stroke polyline(const std::vector<Point>& corners) {
  Stroke s{corners.front()};
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const Point a = corners[i - 1], b = corners[i];
    // About 2 units per step along the longer axis: (0,0) to (100,32) takes 50 steps. The minimum
    // of 1 keeps lerp from dividing by zero when two corners are equal or 1 unit apart.
    const int n = std::max(1, std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2);
    for (int k = 1; k <= n; ++k) s.push_back(lerp(a, b, k, n));
  }
  return s;
}

Stroke circle(Point c, int r, int startDegrees) {
  // Points lie about 3 units apart, so a radius of 30 takes 62 steps; tiny circles still get 8.
  const int samples = std::max(8, int(2 * kPi * r / 3));
  return curve([&](double t) { return polar(c, r, startDegrees + 360 * t); }, samples);
}

std::vector<Stroke> burst(Point c, int r, int lines) {
  // From near vertical to near horizontal, so that each line's x-range covers the one before.
  std::vector<Stroke> out;
  for (int k = 0; k < lines; ++k) {
    // Three lines get 85, 45 and 5 degrees; the max avoids a division by zero for a single line.
    const double a = 85.0 - 80.0 * k / std::max(1, lines - 1);
    out.push_back(line(polar(c, r, 180 + a), polar(c, r, a)));
  }
  return out;
}

std::uint16_t codeOf(SymbolClass c) { return symbol_model::kClassCodes[c]; }

// Decides what makePage lists as expected. Drawings of the other classes still appear on pages,
// and a report on one counts as unexpected in the page test.
bool reported(SymbolClass c) {
  return c == kQuestion || c == kCircleJot || c == kStar || c == kSmile || c == kHeart;
}

std::vector<Stroke> drawSymbol(SymbolClass c, int x, int y, int size, std::mt19937& rng) {
  // A size of 60 becomes anything from 51 to 69, so a drawing can be larger than its cell.
  const int s = size * uniform(rng, 85, 115) / 100;
  const Point centre{x + s / 2 + uniform(rng, -2, 2), y + s / 2 + uniform(rng, -2, 2)};
  const int r = s / 2;
  auto at = [&](double fx, double fy) {
    return Point{x + int(fx * s) + uniform(rng, -1, 1), y + int(fy * s) + uniform(rng, -1, 1)};
  };
  switch (c) {
    case kAsterisk: {
      const int turn = uniform(rng, -8, 8);
      std::vector<Stroke> out;
      for (int a : {90, 30, 150}) out.push_back(line(polar(centre, r, 180 + a + turn), polar(centre, r, a + turn)));
      return out;
    }
    // Hook first, dot second; the expected entry counts both strokes.
    case kQuestion:
      return {polyline({at(0.1, 0.3), at(0.2, 0.08), at(0.5, 0.0), at(0.8, 0.08), at(0.9, 0.3), at(0.75, 0.48),
                        at(0.5, 0.58), at(0.5, 0.78)}),
              {at(0.5, 0.95), at(0.52, 0.97)}};
    case kAt: {
      const double turns = 1.15 + uniform(rng, 0, 10) / 100.0;
      return {curve(
          [&](double t) {
            // A spiral from 0.3 of the radius out to the full radius, in 1.15 to 1.25 turns.
            const double a = 2 * kPi * turns * t;
            return polar(centre, r * (0.3 + 0.7 * t), a * 180 / kPi);
          },
          int(2 * kPi * r / 2))};
    }
    case kSmallO:
      return {circle(centre, r * uniform(rng, 60, 75) / 100)};
    case kCircleJot:
      return {circle(centre, r), circle(centre, r * uniform(rng, 25, 35) / 100)};
    case kStar: {
      const int turn = uniform(rng, -6, 6);
      std::vector<Point> corners;
      // Steps of 144 degrees visit every second tip of the star, and the sixth corner, 720 degrees
      // on, is the first again, so one stroke closes the figure.
      for (int k = 0; k <= 5; ++k) corners.push_back(polar(centre, r, -90 + turn + 144 * k));
      return {polyline(corners)};
    }
    case kSmile:
      return {circle(centre, r), line(at(0.33, 0.3), at(0.33, 0.38)), line(at(0.67, 0.3), at(0.67, 0.38)),
              curve(
                  [&](double t) {
                    // From 160 down to 20 degrees is the lower arc, drawn left to right.
                    return polar(centre, r * 0.55, 160 - 140 * t);
                  },
                  12)};
    case kHeart:
    default: {
      // The formula's x runs from -16 to 16, so this scale makes the heart s wide. Its y points
      // upwards, hence the minus below.
      const double k = s / 32.0;
      return {curve(
          [&](double t) {
            const double a = 2 * kPi * t;
            const double hx = 16 * std::pow(std::sin(a), 3);
            const double hy = 13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
            return Point{centre.x + int(std::lround(hx * k)), centre.y - int(std::lround(hy * k))};
          },
          int(3.2 * s / 3))};
    }
  }
}

std::vector<Stroke> drawCharacter(int x, int y, int size, std::mt19937& rng) {
  auto g = [&](int i, int j) {
    return Point{x + i * size / 4 + uniform(rng, -2, 2), y + j * size / 4 + uniform(rng, -2, 2)};
  };
  std::vector<Stroke> out;
  const int strokes = uniform(rng, 3, 9);
  // Case 3 adds three strokes at once, so the count can overshoot: 8 strokes of a wanted 9 may end
  // as 11.
  while (static_cast<int>(out.size()) < strokes) {
    // i0 and j0 stop at 2 and the second index starts one higher, so both ends always differ on
    // the 5 x 5 grid.
    const int i0 = uniform(rng, 0, 2), i1 = uniform(rng, i0 + 1, 4);
    const int j0 = uniform(rng, 0, 2), j1 = uniform(rng, j0 + 1, 4);
    switch (uniform(rng, 0, 5)) {
      case 0:
      case 1:
        out.push_back(line(g(i0, j0), g(i1, j0)));
        break;
      case 2:
        out.push_back(line(g(i0, j0), g(i0, j1)));
        break;
      case 3:
        out.push_back(line(g(i0, j0), g(i0, j1)));
        out.push_back(polyline({g(i0, j0), g(i1, j0), g(i1, j1)}));
        out.push_back(line(g(i0, j1), g(i1, j1)));
        break;
      case 4:
        out.push_back(line(g(i1, j0), g(i0, j1)));
        break;
      default:
        out.push_back(line(g(i0, j0), g(i1, j1)));
        break;
    }
  }
  return out;
}

Page makePage(std::uint32_t seed, int characters, bool symbols) {
  std::mt19937 rng(seed);
  Page page;
  constexpr int kCell = 60, kPitch = 84, kLine = 110, kPerLine = 9;
  for (int n = 0; n < characters; ++n) {
    const int x = 20 + (n % kPerLine) * kPitch + uniform(rng, -4, 4);
    const int y = 20 + (n / kPerLine) * kLine + uniform(rng, -4, 4);
    std::vector<Stroke> drawn;
    // With symbols false the draw is not made, so the same seed gives different characters with
    // and without symbols.
    if (symbols && uniform(rng, 0, 6) == 0) {
      const auto c = static_cast<SymbolClass>(uniform(rng, 0, kClassCount - 1));
      drawn = drawSymbol(c, x, y, kCell, rng);
      // Has to run before the strokes are appended: the page's stroke count is then the index of
      // the symbol's first stroke.
      if (reported(c))
        page.symbols.push_back({c == kAsterisk ? codeOf(kStar) : codeOf(c), static_cast<int>(page.strokes.size()),
                                static_cast<int>(drawn.size())});
    } else {
      drawn = drawCharacter(x, y, kCell, rng);
    }
    page.strokes.insert(page.strokes.end(), drawn.begin(), drawn.end());
  }
  return page;
}

// The answer does not depend on the ink, so tests can check the stages around the classifier by
// themselves.
SymbolModelData constantModel(SymbolClass c) {
  // An all-zero matrix reduces every window to 65s: prototypes of 65 put class c at distance 0, the
  // others' at 62^2, and the bias verifies c.
  SymbolModelData m = symbol_model::placeholder();
  for (int p = 0; p < SymbolModel::kPrototypes; ++p)
    std::fill_n(m.prototypes.begin() + p * SymbolModel::kReduced, SymbolModel::kReduced,
                static_cast<std::int8_t>(p / kPerClass == c ? 65 : 3));
  m.bias[c] = biasFor(1000);
  m.maxDistance[c] = 1000;
  return m;
}

SymbolModelData trainedModel() {
  SymbolModelData m = symbol_model::placeholder();
  // A fixed seed gives the same samples, and so the same model, on each run.
  std::mt19937 rng(1234);
  // Samples: 16 per class for the prototypes and 24 more for the accepted distances.
  constexpr int kHeld = 24;
  std::vector<std::vector<unsigned char>> samples[kClassCount];
  for (int c = 0; c < kClassCount; ++c)
    for (int k = 0; k < kPerClass + kHeld; ++k)
      samples[c].push_back(windowPoints(drawSymbol(static_cast<SymbolClass>(c), 100, 100, 60, rng)));
  // A random projection of the features, scaled so that the reduced values stay clear of clamping.
  std::vector<int> sign(SymbolModel::kReduced * SymbolModel::kFeatures);
  for (int& v : sign) v = uniform(rng, 0, 1) ? 1 : -1;
  // Starting at 1 keeps the scale's division defined even if all sums were 0.
  std::int64_t largest = 1;
  for (const auto& cls : samples) {
    for (const auto& points : cls) {
      std::vector<unsigned char> f;
      reduced(points, {}, &f);
      for (int i = 0; i < SymbolModel::kReduced; ++i) {
        std::int64_t s = 0;
        for (int j = 0; j < SymbolModel::kFeatures; ++j) s += sign[i * SymbolModel::kFeatures + j] * f[j];
        largest = std::max<std::int64_t>(largest, std::llabs(s));
      }
    }
  }
  // For a largest sum of 100,000 the scale is 1,802,240 / 100,000 = 18. The cap matters for sums
  // of 55 or less, where the quotient would no longer fit the matrix's 16 bits.
  const int scale = static_cast<int>(std::min<std::int64_t>(32767, 55LL * 32768 / largest));
  for (std::size_t i = 0; i < sign.size(); ++i) m.matrix[i] = static_cast<std::int16_t>(sign[i] * scale);
  for (int c = 0; c < kClassCount; ++c) {
    std::vector<std::vector<std::int8_t>> own;
    for (int k = 0; k < kPerClass; ++k) {
      own.push_back(reduced(samples[c][k], m.matrix, nullptr));
      std::copy(own.back().begin(), own.back().end(),
                m.prototypes.begin() + (c * kPerClass + k) * SymbolModel::kReduced);
    }
    // Accepted: one and a half times the farthest further sample from its nearest prototype.
    std::int64_t farthest = 0;
    // Only samples that are not prototypes are measured; a prototype's distance to itself is 0 and
    // would say nothing about how far new drawings stray.
    for (int k = kPerClass; k < kPerClass + kHeld; ++k) {
      const std::vector<std::int8_t> v = reduced(samples[c][k], m.matrix, nullptr);
      // -1 marks that no prototype has been compared yet, since 0 is a real distance.
      std::int64_t best = -1;
      for (const auto& p : own) {
        std::int64_t d = 0;
        for (int i = 0; i < SymbolModel::kReduced; ++i) d += (v[i] - p[i]) * (v[i] - p[i]);
        if (best < 0 || d < best) best = d;
      }
      farthest = std::max(farthest, best);
    }
    // Multiplied before halving, so 1,001 gives 3,003 / 2 = 1,501.
    m.maxDistance[c] = static_cast<std::int32_t>(farthest * 3 / 2);
    m.bias[c] = biasFor(1000);
  }
  return m;
}

}  // namespace symbol_pages
