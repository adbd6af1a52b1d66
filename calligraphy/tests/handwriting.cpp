// Pen paths and their sampling.
#include "calligraphy/tests/handwriting.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using Path = std::vector<UnitPoint>;

Path loop(double cx, double cy, double r, int vertices) {
  Path p;
  for (int k = 0; k <= vertices; ++k) {
    // From the top, counter-clockwise on the screen, as the pen draws the circle of ㅎ.
    const double a = -M_PI / 2 - 2 * M_PI * k / vertices;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

const std::vector<Path>& strokesOf(Glyph glyph) {
  static const std::vector<Path> shi = {
      {{0.08, 0.47}, {0.92, 0.44}},  // horizontal, drawn left to right
      {{0.50, 0.08}, {0.51, 0.95}},  // vertical, drawn downward
  };
  static const std::vector<Path> yong = {
      {{0.46, 0.04}, {0.54, 0.13}},                             // dot
      {{0.30, 0.25}, {0.58, 0.23}, {0.56, 0.88}, {0.46, 0.80}},  // horizontal, vertical, hook
      {{0.14, 0.44}, {0.38, 0.41}, {0.12, 0.72}},                // horizontal, left-falling
      {{0.82, 0.33}, {0.60, 0.55}},                             // left-falling
      {{0.60, 0.52}, {0.75, 0.70}, {0.93, 0.92}},                // right-falling
  };
  static const std::vector<Path> xin = {
      {{0.12, 0.50}, {0.22, 0.78}, {0.40, 0.88}, {0.66, 0.87}, {0.80, 0.70}},  // lying hook
      {{0.30, 0.34}, {0.38, 0.46}},
      {{0.48, 0.12}, {0.57, 0.27}},
      {{0.72, 0.36}, {0.86, 0.52}},
  };
  static const std::vector<Path> hangul = {
      {{0.22, 0.04}, {0.30, 0.10}},                // tick of ㅎ
      {{0.08, 0.18}, {0.46, 0.17}},                // bar of ㅎ
      loop(0.27, 0.36, 0.11, 24),                  // circle of ㅎ
      {{0.64, 0.04}, {0.64, 0.60}},                // ㅏ vertical
      {{0.64, 0.31}, {0.80, 0.31}},                // ㅏ bar
      {{0.18, 0.62}, {0.18, 0.88}, {0.84, 0.88}},  // ㄴ
  };
  static const std::vector<Path> latin = {
      {{0.06, 0.46}, {0.06, 0.90}},                                          // i
      {{0.06, 0.30}, {0.065, 0.31}},                                         // its dot
      {{0.20, 0.90}, {0.20, 0.46}, {0.28, 0.42}, {0.37, 0.46}, {0.38, 0.90}},  // n
      {{0.54, 0.10}, {0.54, 0.90}},                                          // k stem
      {{0.76, 0.45}, {0.56, 0.67}, {0.78, 0.90}},                            // k arm and leg
  };
  switch (glyph) {
    case Glyph::kShi: return shi;
    case Glyph::kYong: return yong;
    case Glyph::kXin: return xin;
    case Glyph::kHangul: return hangul;
    case Glyph::kLatin: break;
  }
  return latin;
}

uint16_t pixel(double v) { return static_cast<uint16_t>(std::clamp(std::lround(v), 0l, 65534l)); }

}  // namespace

const char* GlyphName(Glyph glyph) {
  switch (glyph) {
    case Glyph::kShi: return "shi";
    case Glyph::kYong: return "yong";
    case Glyph::kXin: return "xin";
    case Glyph::kHangul: return "hangul";
    case Glyph::kLatin: break;
  }
  return "latin";
}

const std::vector<std::vector<UnitPoint>>& GlyphStrokes(Glyph glyph) { return strokesOf(glyph); }

std::vector<uint16_t> Handwriting::withEnd() const {
  std::vector<uint16_t> out = list;
  out.push_back(0xFFFF);
  out.push_back(0xFFFF);
  return out;
}

Handwriting WriteGlyph(Glyph glyph, const PenSampling& pen) {
  std::mt19937 random(pen.seed);
  std::uniform_real_distribution<double> pace(0.4, 1.6);  // the pen speeds up and slows down
  std::normal_distribution<double> noise(0.0, pen.jitter > 0.0 ? pen.jitter : 1.0);
  const double jitterScale = pen.jitter > 0.0 ? 1.0 : 0.0;
  Handwriting out;
  for (const Path& path : strokesOf(glyph)) {
    auto emit = [&](double x, double y) {
      out.list.push_back(pixel(pen.left + x * pen.size + jitterScale * noise(random)));
      out.list.push_back(pixel(pen.top + y * pen.size + jitterScale * noise(random)));
    };
    // Walk the path by arc length in pixels, one reported point per uneven step; the pen also
    // reports where it lifts.
    emit(path[0].x, path[0].y);
    double need = pen.spacing * pace(random);  // distance to the next report
    for (size_t k = 1; k < path.size(); ++k) {
      const double ux = path[k].x - path[k - 1].x, uy = path[k].y - path[k - 1].y;
      const double leg = std::hypot(ux, uy) * pen.size;
      double at = 0.0;
      while (leg - at > need) {
        at += need;
        emit(path[k - 1].x + ux * at / leg, path[k - 1].y + uy * at / leg);
        need = pen.spacing * pace(random);
      }
      need -= leg - at;
    }
    emit(path.back().x, path.back().y);
    out.list.push_back(0xFFFF);
    out.list.push_back(0);
    ++out.strokeCount;
  }
  return out;
}
