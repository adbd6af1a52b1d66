// Synthetic glyph generator for classifier tests.
#include "charengine/testing/synthetic_glyphs.h"

#include <cmath>
#include <random>

#include "charengine/mhw_engine.h"
#include "charengine/mhw_features.h"

namespace mhw_test {
namespace {

using Stroke = std::vector<std::pair<float, float>>;

// Turns hand-written stroke outlines in a unit box (y pointing down) into distorted pen input and
// runs it through the engine to get feature vectors. glyphClasses supplies the outlines,
// drawSample resamples and distorts one of them, and sampleFeatures takes that ink through
// toCharPoints, normalisation and extraction. The random generator is local to drawSample, so a
// glyph and seed fix the sequence of draws.
Stroke arc(float cx, float cy, float rx, float ry, float from, float to, int steps) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) {
    const float t = (from + (to - from) * i / steps) * 3.14159265f / 180.0f;
    s.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
  }
  return s;
}

// The gap between the two parts becomes a straight pen segment: in '2' the arc ends near (0.76,
// 0.41) and runs on to (0.15, 1.0). In '3' both arcs meet at (0.45, 0.49), which leaves a
// zero-length segment.
Stroke join(Stroke a, const Stroke& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

const std::vector<GlyphClass>& glyphClasses() {
  static const std::vector<GlyphClass> classes = {
      {'0', {arc(0.5f, 0.5f, 0.35f, 0.48f, 90, 450, 24)}},
      {'1', {{{0.35f, 0.2f}, {0.55f, 0.0f}, {0.55f, 1.0f}}}},
      {'2', {join(arc(0.5f, 0.28f, 0.3f, 0.26f, 160, -30, 10), Stroke{{0.15f, 1.0f}, {0.85f, 1.0f}})}},
      {'3', {join(arc(0.45f, 0.25f, 0.3f, 0.24f, 150, -90, 10), arc(0.45f, 0.74f, 0.33f, 0.25f, 90, -150, 10))}},
      {'7', {{{0.1f, 0.0f}, {0.9f, 0.0f}, {0.4f, 1.0f}}}},
      {'L', {{{0.2f, 0.0f}, {0.2f, 1.0f}, {0.85f, 1.0f}}}},
      {'c', {arc(0.55f, 0.5f, 0.4f, 0.45f, 50, 310, 16)}},
      {'+', {{{0.0f, 0.5f}, {1.0f, 0.5f}}, {{0.5f, 0.0f}, {0.5f, 1.0f}}}},
      {'x', {{{0.0f, 0.0f}, {1.0f, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}}},
      {'=', {{{0.0f, 0.3f}, {1.0f, 0.3f}}, {{0.0f, 0.7f}, {1.0f, 0.7f}}}},
  };
  return classes;
}

std::vector<MHW_INK_POINT> drawSample(const GlyphClass& glyph, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const float size = 150.0f + 100.0f * (unit(rng) + 1.0f);  // 150..350 units
  const float sx = size * (1.0f + 0.12f * unit(rng)), sy = size * (1.0f + 0.12f * unit(rng));
  const float shear = 0.12f * unit(rng);
  const float angle = 0.1f * unit(rng);
  const float ox = 300.0f + 100.0f * unit(rng), oy = 300.0f + 100.0f * unit(rng);
  const float jitter = size * 0.012f;
  std::vector<MHW_INK_POINT> ink;
  for (const Stroke& stroke : glyph.strokes) {
    // Dense resampling: about one point every 2% of the size, as a pen at speed would give.
    for (size_t i = 0; i + 1 < stroke.size() || (stroke.size() == 1 && i == 0); ++i) {
      const auto a = stroke[i];
      const auto b = stroke.size() == 1 ? a : stroke[i + 1];
      const float length = std::hypot(b.first - a.first, b.second - a.second);
      // At least one step, so a zero-length segment does not make the division for t below 0/0.
      const int steps = std::max(1, static_cast<int>(length / 0.05f));
      const bool last = i + 2 >= stroke.size();
      // Inner segments leave their end point to the next segment, which starts there; the last one
      // adds its own. A one-point stroke counts as last and yields two points.
      for (int k = 0; k < steps + (last ? 1 : 0); ++k) {
        const float t = static_cast<float>(k) / steps;
        float u = a.first + (b.first - a.first) * t - 0.5f;
        float v = a.second + (b.second - a.second) * t - 0.5f;
        // Subtracting 0.5 put the origin at the box centre, so shear and rotation turn about the
        // middle. The shear comes first because the rotation uses the sheared u.
        u += shear * v;
        const float ru = u * std::cos(angle) - v * std::sin(angle);
        const float rv = u * std::sin(angle) + v * std::cos(angle);
        const float x = ox + ru * sx + jitter * unit(rng);
        const float y = oy + rv * sy + jitter * unit(rng);
        // An extreme draw can fall below zero (offset 200, reach about 238), which the unsigned
        // cast could not hold. The largest values stay under 700, far from the 0xFFFF that marks
        // stroke and ink ends.
        ink.push_back({static_cast<uint16_t>(std::lround(std::max(0.0f, x))),
                       static_cast<uint16_t>(std::lround(std::max(0.0f, y)))});
      }
      if (stroke.size() == 1) break;
    }
    ink.push_back({0xFFFF, 0});
  }
  ink.push_back({0xFFFF, 0xFFFF});
  return ink;
}

// Taken by value because the normalised points are read back out of the same buffer as
// MHW_CHAR_POINT pairs. The closing 255,255 pair is copied too, so the size passed on by
// sampleFeatures counts it.
std::vector<MHW_CHAR_POINT> toCharPoints(std::vector<MHW_INK_POINT> ink) {
  MHW_GLOBAL_PARAMETER_SET area{};
  WTNormData(ink.data(), static_cast<int32_t>(ink.size()), &area);
  const auto* pairs = reinterpret_cast<const MHW_CHAR_POINT*>(ink.data());
  std::vector<MHW_CHAR_POINT> out;
  for (size_t i = 0;; ++i) {
    out.push_back(pairs[i]);
    if (pairs[i].x == 255 && pairs[i].y == 255) break;
  }
  return out;
}

// features needs room for 784 bytes and stays untouched if normalisation does not return 100. xs
// and ys back the pointers in data, so they must outlive both engine calls.
bool sampleFeatures(const std::vector<MHW_INK_POINT>& ink, uint8_t features[784]) {
  std::vector<MHW_CHAR_POINT> points = toCharPoints(ink);
  std::vector<uint8_t> xs(1024), ys(1024);
  MHW_ONLINE_CHAR_DATA data{};
  data.x = xs.data();
  data.y = ys.data();
  std::vector<uint16_t> work(4096);
  if (NormalizeOnlineCharacter(points.data(), static_cast<int>(points.size()), 0, &data, work.data(),
                               static_cast<int>(work.size() * 2)) != 100)
    return false;
  return ExtractCharacterFeatures(&data, features, work.data(), static_cast<int>(work.size() * 2)) == 784;
}

}  // namespace mhw_test
