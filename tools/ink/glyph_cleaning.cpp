// Cleaning of stroke-font paths into pen paths.
#include "glyph_cleaning.h"

#include <algorithm>
#include <cmath>

namespace ink {
namespace {

// Cleaning thresholds in glyph heights (a capital letter is 1 tall).
constexpr float kDotSize = 0.15f;     // a stroke no larger than this is a dot drawn as a polygon
constexpr float kDoubled = 0.13f;     // a stroke this close to another along its whole length doubles it
constexpr float kTouch = 0.01f;       // path ends this close are one point

float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

float segmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const float t = len2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return dist(p, {a.x + t * dx, a.y + t * dy});
}

float polylineDistance(Point p, const Stroke& s) {
  if (s.size() == 1) return dist(p, s[0]);
  float best = 1e30f;
  for (size_t i = 0; i + 1 < s.size(); ++i) best = std::min(best, segmentDistance(p, s[i], s[i + 1]));
  return best;
}

float length(const Stroke& s) {
  float len = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) len += dist(s[i - 1], s[i]);
  return len;
}

struct Box {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  void add(Point p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
};

}  // namespace

// Hershey draws dots as small polygons and heavy strokes as parallel copies; both are artefacts of
// a plotter, not of a pen. A dot becomes a tap, nearby taps one tap, and a stroke lying along a
// longer one is dropped.
void cleanFontStrokes(std::vector<Stroke>& strokes) {
  for (Stroke& s : strokes) {
    Box b;
    for (const Point& p : s) b.add(p);
    if (s.size() > 1 && b.maxX - b.minX <= kDotSize && b.maxY - b.minY <= kDotSize) {
      s = {{(b.minX + b.maxX) / 2.0f, (b.minY + b.maxY) / 2.0f}};
    }
  }
  std::vector<Stroke> kept;
  std::vector<size_t> order(strokes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Longer strokes first, so a copy is measured against the stroke it copies.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return length(strokes[a]) > length(strokes[b]); });
  std::vector<char> drop(strokes.size(), 0);
  for (size_t k = 0; k < order.size(); ++k) {
    const Stroke& s = strokes[order[k]];
    for (size_t m = 0; m < k && !drop[order[k]]; ++m) {
      if (drop[order[m]]) continue;
      const Stroke& other = strokes[order[m]];
      // A dot beside a line (the dots of a colon-equals sign) is its own mark, never a copy.
      if (s.size() == 1 && other.size() > 1) continue;
      const float limit = s.size() == 1 && other.size() == 1 ? kDotSize : kDoubled;
      // Checked along the whole path, not only at its vertices: a bar between two legs has both
      // ends on them.
      bool along = polylineDistance(s[0], other) <= limit;
      for (size_t i = 0; along && i + 1 < s.size(); ++i) {
        const int steps = 1 + static_cast<int>(dist(s[i], s[i + 1]) / 0.03f);
        for (int t = 1; t <= steps && along; ++t) {
          const float f = static_cast<float>(t) / steps;
          const Point q{s[i].x + (s[i + 1].x - s[i].x) * f, s[i].y + (s[i + 1].y - s[i].y) * f};
          along = polylineDistance(q, other) <= limit;
        }
      }
      if (along) drop[order[k]] = 1;
    }
  }
  for (size_t i = 0; i < strokes.size(); ++i) {
    if (!drop[i]) kept.push_back(std::move(strokes[i]));
  }
  strokes = std::move(kept);
}

// LibreCAD fonts split one pen path into several where an arc meets a line: rejoin paths whose end
// is the start (or the end) of another.
void joinSplitPaths(std::vector<Stroke>& strokes) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t i = 0; i < strokes.size() && !changed; ++i) {
      if (strokes[i].size() < 2) continue;
      for (size_t j = i + 1; j < strokes.size() && !changed; ++j) {
        Stroke& a = strokes[i];
        Stroke& b = strokes[j];
        if (b.size() < 2) continue;
        if (dist(a.back(), b.front()) < kTouch) {
        } else if (dist(a.back(), b.back()) < kTouch) {
          std::reverse(b.begin(), b.end());
        } else if (dist(a.front(), b.back()) < kTouch) {
          std::swap(a, b);
        } else if (dist(a.front(), b.front()) < kTouch) {
          std::reverse(a.begin(), a.end());
        } else {
          continue;
        }
        a.insert(a.end(), b.begin() + 1, b.end());
        strokes.erase(strokes.begin() + static_cast<long>(j));
        changed = true;
      }
    }
  }
}

// Font paths run in whatever direction the plotter liked. People draw lines left to right and top
// to bottom, and closed loops from the top, anticlockwise; curves keep the font's direction, which
// the table's edits correct where it is wrong.
void humanDirections(std::vector<Stroke>& strokes) {
  for (Stroke& s : strokes) {
    if (s.size() < 2) continue;
    const Point a = s.front(), b = s.back();
    const float chord = dist(a, b), len = length(s);
    if (s.size() > 3 && chord < 0.05f) {
      // Closed: start at the topmost point, anticlockwise on the page (y down: negative area).
      s.pop_back();
      size_t top = 0;
      for (size_t i = 1; i < s.size(); ++i) {
        if (s[i].y < s[top].y) top = i;
      }
      std::rotate(s.begin(), s.begin() + static_cast<long>(top), s.end());
      s.push_back(s.front());
      float area = 0.0f;
      for (size_t i = 0; i + 1 < s.size(); ++i) area += s[i].x * s[i + 1].y - s[i + 1].x * s[i].y;
      if (area > 0.0f) std::reverse(s.begin(), s.end());
    } else if (len < 1.1f * chord) {
      const float dx = b.x - a.x, dy = b.y - a.y;
      const bool flip = std::fabs(dx) > 2.0f * std::fabs(dy) ? dx < 0.0f : dy < 0.0f;
      if (flip) std::reverse(s.begin(), s.end());
    }
  }
}

}  // namespace ink
