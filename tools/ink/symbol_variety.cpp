// Symbols varied as people draw them: the shape first (star arms, a face's mouth), then the order and
// direction of the strokes, then the glyph as a whole stretched, sheared and turned about its centre.
#include "tools/ink/symbol_variety.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/ink/rng.h"

namespace ink {
namespace {

struct Box {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  void add(const Point& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  float w() const { return maxX - minX; }
  float h() const { return maxY - minY; }
  Point centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
  float diagonal() const { return std::hypot(w(), h()); }
};

Box boxOf(const Stroke& s) {
  Box b;
  for (const Point& p : s) b.add(p);
  return b;
}

Box boxOf(const std::vector<Stroke>& strokes) {
  Box b;
  for (const Stroke& s : strokes)
    for (const Point& p : s) b.add(p);
  return b;
}

constexpr float kPi = 3.14159265f;

float angleBetween(float a, float b) {
  float d = std::fabs(a - b);
  while (d > kPi) d = std::fabs(d - 2 * kPi);
  return d;
}

// A star's tips (the points farthest out from its centre, grouped by direction) each moved along
// their ray: all of them a little, now and then one a long way. Points between tips move with the
// nearest tip in proportion to how far out they lie, so dense paths bend smoothly and polygons keep
// straight sides.
void starArms(std::vector<Stroke>& strokes, const SymbolVariety& v, Rng& rng) {
  const Point c = boxOf(strokes).centre();
  float rmax = 0.0f;
  for (const Stroke& s : strokes)
    for (const Point& p : s) rmax = std::max(rmax, std::hypot(p.x - c.x, p.y - c.y));
  if (rmax <= 0.0f) return;
  // The tips: the farthest points out, one to a direction (farthest first, so a tip is its arm's end
  // and not a point on the way to it).
  std::vector<std::pair<float, float>> outer;  // radius, direction
  for (const Stroke& s : strokes)
    for (const Point& p : s) {
      const float r = std::hypot(p.x - c.x, p.y - c.y);
      if (r >= 0.7f * rmax) outer.push_back({r, std::atan2(p.y - c.y, p.x - c.x)});
    }
  std::sort(outer.begin(), outer.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<float> tips;
  for (const auto& [r, a] : outer)
    if (std::none_of(tips.begin(), tips.end(), [&](float t) { return angleBetween(t, a) < 0.45f; })) tips.push_back(a);
  if (tips.size() < 3) return;
  std::vector<float> scale(tips.size());
  for (float& s : scale) s = 1.0f + rng.symmetric(v.unevenArms);
  if (rng.chance(v.longArm)) scale[rng.below(static_cast<uint32_t>(tips.size()))] = rng.uniform(1.3f, 1.8f);
  for (Stroke& s : strokes)
    for (Point& p : s) {
      const float dx = p.x - c.x, dy = p.y - c.y, r = std::hypot(dx, dy);
      if (r <= 0.0f) continue;
      const float a = std::atan2(dy, dx);
      size_t k = 0;
      for (size_t t = 1; t < tips.size(); ++t)
        if (angleBetween(tips[t], a) < angleBetween(tips[k], a)) k = t;
      const float near = std::max(0.0f, 1.0f - angleBetween(tips[k], a) / 0.6f);
      const float out = std::clamp((r / rmax - 0.3f) / 0.4f, 0.0f, 1.0f);
      const float f = 1.0f + (scale[k] - 1.0f) * near * out;
      p = {c.x + dx * f, c.y + dy * f};
    }
}

// A face's mouth widened until its corners reach the outline (the largest stroke), as when it is
// drawn quickly as one curve from side to side.
void mouthToOutline(std::vector<Stroke>& strokes, Rng& rng) {
  if (strokes.size() < 2) return;
  std::vector<Box> boxes;
  boxes.reserve(strokes.size());
  for (const Stroke& s : strokes) boxes.push_back(boxOf(s));
  size_t outline = 0;
  for (size_t i = 1; i < strokes.size(); ++i)
    if (boxes[i].diagonal() > boxes[outline].diagonal()) outline = i;
  const Box face = boxes[outline];
  const Point c = face.centre();
  const float radius = (face.w() + face.h()) / 4;
  // The mouth: the widest other stroke below the middle.
  int mouth = -1;
  for (size_t i = 0; i < strokes.size(); ++i) {
    if (i == outline || strokes[i].size() < 2) continue;
    const Box& b = boxes[i];
    if (b.centre().y <= c.y || b.w() < 0.25f * face.w()) continue;
    if (mouth < 0 || b.w() > boxes[static_cast<size_t>(mouth)].w()) mouth = static_cast<int>(i);
  }
  if (mouth < 0) return;
  Stroke& m = strokes[static_cast<size_t>(mouth)];
  const float reach = radius * rng.uniform(0.92f, 1.02f);
  float k = 0.0f;
  int ends = 0;
  for (const Point& e : {m.front(), m.back()}) {
    const float dx = std::fabs(e.x - c.x), dy = e.y - c.y;
    if (dx < 1e-3f || std::fabs(dy) >= reach) continue;
    k += std::sqrt(reach * reach - dy * dy) / dx;
    ++ends;
  }
  if (ends == 0) return;
  k = std::clamp(k / static_cast<float>(ends), 1.0f, 2.5f);
  for (Point& p : m) p.x = c.x + (p.x - c.x) * k;
}

bool closedLoop(const Stroke& s) {
  if (s.size() < 6) return false;
  const Box b = boxOf(s);
  return std::hypot(s.front().x - s.back().x, s.front().y - s.back().y) < 0.12f * b.diagonal();
}

// A closed stroke started at another of its points, going round the same way.
void restartLoop(Stroke& s, Rng& rng) {
  Stroke ring(s.begin(), s.end() - 1);  // the last point closes the loop onto the first
  const size_t start = rng.below(static_cast<uint32_t>(ring.size()));
  std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
  ring.push_back(ring.front());
  s = std::move(ring);
}

}  // namespace

SymbolVariety peopleSymbolVariety() { return SymbolVariety{}; }

SymbolVariety trainingSymbolVariety() {
  SymbolVariety v;
  v.aspectMin = 0.55f, v.aspectMax = 1.75f;
  v.shear = 0.4f;
  v.rotation = 0.42f;  // 24 degrees
  v.unevenArms = 0.25f;
  v.longArm = 0.4f;
  v.mouthToOutline = 0.4f;
  return v;
}

Glyph varySymbol(const Glyph& glyph, uint32_t code, const SymbolVariety& v, uint64_t seed) {
  Rng rng(mix64(seed ^ 0x5E1EC7ull));
  std::vector<Stroke> strokes;
  for (const Stroke& s : glyph.strokes)
    if (!s.empty()) strokes.push_back(s);
  if (strokes.empty()) return glyph;

  if (code == 0x2606) starArms(strokes, v, rng);
  if (code == 0x263A && rng.chance(v.mouthToOutline)) mouthToOutline(strokes, rng);
  if (code != '?') {
    for (Stroke& s : strokes) {
      if (closedLoop(s) && rng.chance(v.restart)) restartLoop(s, rng);
      if (s.size() >= 2 && rng.chance(v.reverse)) std::reverse(s.begin(), s.end());
    }
    if (strokes.size() >= 2 && rng.chance(v.reorder))
      for (size_t i = strokes.size() - 1; i > 0; --i)
        std::swap(strokes[i], strokes[rng.below(static_cast<uint32_t>(i + 1))]);
  }

  // Stretched (the area kept), sheared and turned about the centre.
  const Point c = boxOf(strokes).centre();
  const float aspect = std::exp(rng.uniform(std::log(v.aspectMin), std::log(v.aspectMax)));
  const float sx = std::sqrt(aspect), sy = 1.0f / sx;
  const float shear = rng.symmetric(v.shear);
  const float angle = rng.symmetric(v.rotation);
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  for (Stroke& s : strokes)
    for (Point& p : s) {
      const float y = (p.y - c.y) * sy;
      const float x = (p.x - c.x) * sx + shear * y;
      p = {c.x + x * cosA - y * sinA, c.y + x * sinA + y * cosA};
    }
  Glyph out;
  out.strokes = std::move(strokes);
  const Box b = boxOf(out.strokes);
  out.left = b.minX;
  out.right = b.maxX;
  return out;
}

}  // namespace ink
