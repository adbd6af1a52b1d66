// Path building, flattening into chords and walking them by arc length.
#include "platform/penengine/zq_path.h"

#include <algorithm>
#include <cmath>

namespace Quill {
namespace {

// Largest distance between a curve and its chords, in pixels.
constexpr float kTolerance = 0.01f;
constexpr int kMaxPieces = 256;

// Pieces for a curve whose second differences reach `bend`: a chord of a parabola with second difference
// d over n pieces is off by at most d / (8 n^2).
int piecesFor(float bend) {
  if (!(bend > 0)) return 1;  // a straight curve, or non-finite coordinates: one chord
  const float n = std::ceil(std::sqrt(bend / (8.0f * kTolerance)));
  return n >= kMaxPieces ? kMaxPieces : std::max(1, static_cast<int>(n));
}

float dist(const ZqPoint& a, const ZqPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void ZqPath::ensureStarted() {
  if (verbs_.empty()) moveTo(0, 0);
}

void ZqPath::moveTo(float x, float y) {
  verbs_.push_back(kMove);
  points_.push_back({x, y});
}

void ZqPath::quadTo(float x1, float y1, float x2, float y2) {
  ensureStarted();
  verbs_.push_back(kQuad);
  points_.push_back({x1, y1});
  points_.push_back({x2, y2});
}

void ZqPath::cubicTo(float x1, float y1, float x2, float y2, float x3, float y3) {
  ensureStarted();
  verbs_.push_back(kCubic);
  points_.push_back({x1, y1});
  points_.push_back({x2, y2});
  points_.push_back({x3, y3});
}

void ZqPath::rewind() {
  verbs_.clear();
  points_.clear();
  chords_.clear();
  length_ = 0;
}

void ZqPath::incReserve(int extraPoints) {
  if (extraPoints <= 0) return;
  points_.reserve(points_.size() + static_cast<size_t>(extraPoints));
  verbs_.reserve(verbs_.size() + static_cast<size_t>(extraPoints));
}

void ZqPath::FlattenQuad(const ZqPoint& p0, const ZqPoint& c, const ZqPoint& p2, std::vector<ZqPoint>* out) {
  const float bend = std::hypot(p0.x - 2 * c.x + p2.x, p0.y - 2 * c.y + p2.y);
  const int n = piecesFor(bend);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1 - t;
    out->push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p2.x, u * u * p0.y + 2 * u * t * c.y + t * t * p2.y});
  }
}

void ZqPath::FlattenCubic(const ZqPoint& p0, const ZqPoint& c1, const ZqPoint& c2, const ZqPoint& p3,
                          std::vector<ZqPoint>* out) {
  // A cubic's second derivative is at most 6 times its control polygon's largest second difference;
  // in units of the quadratic bound above that is 3 times as much.
  const float bend = 3.0f * std::max(std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                                     std::hypot(c1.x - 2 * c2.x + p3.x, c1.y - 2 * c2.y + p3.y));
  const int n = piecesFor(bend);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    out->push_back({a * p0.x + b * c1.x + d * c2.x + e * p3.x, a * p0.y + b * c1.y + d * c2.y + e * p3.y});
  }
}

void ZqPath::resetPath(bool forceClosed) {
  chords_.clear();
  length_ = 0;
  if (verbs_.empty()) return;
  std::vector<ZqPoint> line;
  line.push_back(points_[0]);
  size_t p = 1;
  for (size_t v = 1; v < verbs_.size(); ++v) {
    const ZqPoint from = points_[p - 1];
    if (verbs_[v] == kMove) break;  // only the first contour is measured
    if (verbs_[v] == kQuad) {
      FlattenQuad(from, points_[p], points_[p + 1], &line);
      p += 2;
    } else {
      FlattenCubic(from, points_[p], points_[p + 1], points_[p + 2], &line);
      p += 3;
    }
  }
  if (forceClosed) line.push_back(line.front());
  double total = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const float d = dist(line[i - 1], line[i]);
    if (!(d > 0) || !std::isfinite(d)) continue;  // a chord of no length has no direction
    chords_.push_back({line[i - 1], line[i], static_cast<float>(total), d});
    total += d;
  }
  length_ = static_cast<float>(total);
}

bool ZqPath::getPosTan(float distance, ZqPoint* position, ZqPoint* tangent) const {
  if (chords_.empty() || !(distance >= 0) || !(distance <= length_)) return false;
  // The last chord that starts at or before the distance.
  auto it = std::upper_bound(chords_.begin(), chords_.end(), distance,
                             [](float d, const Chord& c) { return d < c.start; });
  const Chord& c = *(it == chords_.begin() ? it : it - 1);
  const float t = std::min(1.0f, std::max(0.0f, (distance - c.start) / c.length));
  const float dx = (c.to.x - c.from.x) / c.length;
  const float dy = (c.to.y - c.from.y) / c.length;
  if (position != nullptr) *position = {c.from.x + (c.to.x - c.from.x) * t, c.from.y + (c.to.y - c.from.y) * t};
  if (tangent != nullptr) *tangent = {dx, dy};
  return true;
}

}  // namespace Quill
