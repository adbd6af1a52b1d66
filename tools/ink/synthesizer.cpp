// The ink synthesizer. Stages, in order: stroke order and direction variants, joining of touching
// strokes, corner-preserving smoothing (a shape-preserving cubic between corners, which also turns
// sparse medians into curves), per-stroke overshoot and jitter, a low-frequency elastic warp, the
// glyph-wide affine distortion (aspect, slant, rotation), then the pen's time course: a bell-shaped
// speed along each stroke sampled at the digitizer's fixed rate, with tremor, rounded to device units.
#include "tools/ink/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "tools/ink/rng.h"

namespace ink {
namespace {

constexpr float kPi = 3.14159265358979f;

// Train ranges are what the training set varies over; the held-out ones are wider on every axis,
// sample at another rate and reorder and reverse strokes more often.
constexpr StyleRanges kTrain = {
    /*reorderChance*/ 0.05f, /*reverseChance*/ 0.03f, /*joinChance*/ 0.3f,
    /*strokeShift*/ 0.02f,   /*strokeScale*/ 0.05f,   /*overshoot*/ 0.03f,
    /*rotation*/ 0.10f,      /*slant*/ 0.15f,         /*aspect*/ 0.12f,
    /*warp*/ 0.02f,          /*tremor*/ 0.003f,
    /*speedMin*/ 5.0f,       /*speedMax*/ 9.0f,       /*sampleRate*/ 100.0f};
constexpr StyleRanges kHeldOut = {
    /*reorderChance*/ 0.2f,  /*reverseChance*/ 0.1f,  /*joinChance*/ 0.5f,
    /*strokeShift*/ 0.04f,   /*strokeScale*/ 0.1f,    /*overshoot*/ 0.06f,
    /*rotation*/ 0.21f,      /*slant*/ 0.35f,         /*aspect*/ 0.25f,
    /*warp*/ 0.045f,         /*tremor*/ 0.006f,
    /*speedMin*/ 3.5f,       /*speedMax*/ 11.0f,      /*sampleRate*/ 133.0f};

constexpr float kSmoothStep = 0.03f;    // glyph heights between points of the smoothed path
constexpr float kCornerCos = 0.55f;     // a turn sharper than about 57 degrees is a corner
constexpr float kTouching = 0.06f;      // stroke ends closer than this (glyph heights) touch

float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point unitDir(Point from, Point to) {
  const float d = dist(from, to);
  return d > 0.0f ? Point{(to.x - from.x) / d, (to.y - from.y) / d} : Point{0.0f, 0.0f};
}

// Hermite cubic from p1 to p2 with tangent directions t1, t2 scaled to the span length, which keeps
// the curve inside the control polygon's neighbourhood even when the points are unevenly spaced.
void appendSpan(Stroke& out, Point p1, Point p2, Point t1, Point t2) {
  const float len = dist(p1, p2);
  const int steps = std::max(1, static_cast<int>(std::ceil(len / kSmoothStep)));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, t2s = t * t, t3 = t2s * t;
    const float h00 = 2 * t3 - 3 * t2s + 1, h10 = t3 - 2 * t2s + t, h01 = -2 * t3 + 3 * t2s, h11 = t3 - t2s;
    out.push_back({h00 * p1.x + h10 * len * t1.x + h01 * p2.x + h11 * len * t2.x,
                   h00 * p1.y + h10 * len * t1.y + h01 * p2.y + h11 * len * t2.y});
  }
}

// Smooths between corners only, so a 'Z' keeps its corners and an 'o' loses its polygon edges.
void smoothStroke(const Stroke& raw, Stroke& out) {
  out.clear();
  Stroke in;
  in.reserve(raw.size());
  for (const Point& p : raw) {
    if (in.empty() || dist(in.back(), p) > 1e-5f) in.push_back(p);
  }
  if (in.size() < 2) {
    out = in.empty() ? raw : in;
    if (out.size() > 1) out.resize(1);
    return;
  }
  const size_t n = in.size();
  std::vector<char> corner(n, 0);
  corner[0] = corner[n - 1] = 1;
  for (size_t i = 1; i + 1 < n; ++i) {
    const Point a = unitDir(in[i - 1], in[i]), b = unitDir(in[i], in[i + 1]);
    corner[i] = (a.x * b.x + a.y * b.y) < kCornerCos;
  }
  // A closed path (an 'o' drawn once round) is smooth across its seam unless it turns sharply there.
  const bool closed = n > 3 && dist(in[0], in[n - 1]) < 1e-4f;
  Point seam = unitDir(in[0], in[1]);
  if (closed) {
    const Point a = unitDir(in[n - 2], in[n - 1]), b = unitDir(in[0], in[1]);
    if (a.x * b.x + a.y * b.y >= kCornerCos) seam = unitDir(in[n - 2], in[1]);
  }
  out.push_back(in[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    Point t1 = corner[i] ? unitDir(in[i], in[i + 1]) : unitDir(in[i - 1], in[i + 1]);
    Point t2 = corner[i + 1] ? unitDir(in[i], in[i + 1]) : unitDir(in[i], in[i + 2]);
    if (closed && i == 0) t1 = seam;
    if (closed && i + 2 == n) t2 = seam;
    appendSpan(out, in[i], in[i + 1], t1, t2);
  }
}

float strokeLength(const Stroke& s) {
  float len = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) len += dist(s[i - 1], s[i]);
  return len;
}

// Moves one end of a smoothed stroke: a positive amount extends it along its end tangent, a negative
// one trims it (never below three quarters of its length).
void overshootEnd(Stroke& s, float amount, bool atStart) {
  if (s.size() < 2 || amount == 0.0f) return;
  if (atStart) std::reverse(s.begin(), s.end());
  if (amount > 0.0f) {
    const Point d = unitDir(s[s.size() - 2], s.back());
    s.push_back({s.back().x + d.x * amount, s.back().y + d.y * amount});
  } else {
    float trim = std::min(-amount, 0.25f * strokeLength(s));
    while (s.size() > 2 && trim > 0.0f) {
      const float last = dist(s[s.size() - 2], s.back());
      if (last > trim) {
        const Point d = unitDir(s.back(), s[s.size() - 2]);
        s.back() = {s.back().x + d.x * trim, s.back().y + d.y * trim};
        break;
      }
      trim -= last;
      s.pop_back();
    }
  }
  if (atStart) std::reverse(s.begin(), s.end());
}

uint16_t toDevice(float v) {
  const float r = std::nearbyint(v);
  return static_cast<uint16_t>(std::clamp(r, 0.0f, 65534.0f));
}

// --- A writer's habits on the pen paths -----------------------------------------------------------

Point add(Point p, Point d, float k) { return {p.x + d.x * k, p.y + d.y * k}; }
Point perpendicular(Point d) { return {-d.y, d.x}; }

// A straight bar, mostly level: what a left-hander may draw from the right.
bool isBar(const Stroke& s) {
  if (s.size() < 2) return false;
  const float dx = s.back().x - s.front().x, dy = s.back().y - s.front().y;
  const float chord = std::hypot(dx, dy);
  float length = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) length += dist(s[i - 1], s[i]);
  return chord > 0.15f && std::fabs(dy) < 0.35f * std::fabs(dx) && length < 1.1f * chord;
}

// The stroke lifted once and resumed: at its sharpest corner when it has one, else part way along;
// the second piece starts a little back from where the first ended, as a resumed line does.
bool splitStroke(const Stroke& s, Rng& rng, Stroke* first, Stroke* second) {
  if (s.size() < 2) return false;
  size_t corner = 0;
  float sharpest = kCornerCos;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    const Point a = unitDir(s[i - 1], s[i]), b = unitDir(s[i], s[i + 1]);
    const float c = a.x * b.x + a.y * b.y;
    if (c < sharpest) sharpest = c, corner = i;
  }
  if (corner > 0) {
    first->assign(s.begin(), s.begin() + static_cast<long>(corner) + 1);
    second->assign(s.begin() + static_cast<long>(corner), s.end());
    return true;
  }
  const float length = strokeLength(s);
  if (length < 0.4f) return false;
  const float at = length * rng.uniform(0.35f, 0.65f);
  float walked = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) {
    const float d = dist(s[i - 1], s[i]);
    if (walked + d >= at && d > 0.0f) {
      const Point p = add(s[i - 1], unitDir(s[i - 1], s[i]), at - walked);
      first->assign(s.begin(), s.begin() + static_cast<long>(i));
      first->push_back(p);
      second->assign(1, add(p, unitDir(s[i], s[i - 1]), rng.uniform(0.0f, 0.03f)));
      second->insert(second->end(), s.begin() + static_cast<long>(i), s.end());
      return true;
    }
    walked += d;
  }
  return false;
}

// Loops where the path turns back on itself (the pen swings round instead of retracing) and
// overshoot at corners (the pen runs past the corner before it turns).
Stroke loopsAndCorners(const Stroke& s, const Writer& w, Rng& rng) {
  if (s.size() < 3) return s;
  Stroke out{s[0]};
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    const Point a = unitDir(s[i - 1], s[i]), b = unitDir(s[i], s[i + 1]);
    const float c = a.x * b.x + a.y * b.y;
    const float shorter = std::min(dist(s[i - 1], s[i]), dist(s[i], s[i + 1]));
    if (c < -0.5f && shorter > 0.08f && rng.chance(w.loopiness)) {
      // A teardrop: out along the bisector on one side, round its tip and back on the other.
      const Point m = unitDir({b.x, b.y}, {a.x, a.y});
      const Point n = perpendicular(m);
      const float side = a.x * b.y - a.y * b.x >= 0.0f ? 1.0f : -1.0f;
      const float length = std::min(w.loopSize * rng.uniform(0.7f, 1.3f), 0.8f * shorter);
      const float width = length * rng.uniform(0.3f, 0.5f);
      out.push_back(s[i]);
      for (int k = 1; k < 10; ++k) {
        const float t = static_cast<float>(k) / 10.0f;
        const float along = length * std::sin(kPi * t), across = side * width * std::sin(2.0f * kPi * t);
        out.push_back({s[i].x + m.x * along + n.x * across, s[i].y + m.y * along + n.y * across});
      }
      out.push_back(s[i]);
    } else if (c < kCornerCos && c >= -0.5f && shorter > 0.1f && rng.chance(w.cornerOvershoot)) {
      out.push_back(add(s[i], a, std::min(rng.uniform(0.02f, 0.06f), 0.3f * shorter)));
    } else {
      out.push_back(s[i]);
    }
  }
  out.push_back(s.back());
  return out;
}

// Hooks: the pen coming in from the side at a stroke's start, flicking off at its end, or curling
// back at its end.
void hooks(Stroke& s, const Writer& w, Rng& rng) {
  if (s.size() < 2 || strokeLength(s) < 0.15f) return;
  const float size = w.hookSize * rng.uniform(0.6f, 1.4f);
  const float side = rng.chance(0.5f) ? 1.0f : -1.0f;
  if (rng.chance(w.leadIn)) {
    const Point d = unitDir(s[0], s[std::min<size_t>(3, s.size() - 1)]), n = perpendicular(d);
    const Point p0 = add(add(s[0], d, -0.3f * size), n, side * size);
    const Point p1 = add(add(s[0], d, -0.05f * size), n, side * 0.35f * size);
    s.insert(s.begin(), {p0, p1});
  }
  const Point d = unitDir(s[s.size() - std::min<size_t>(4, s.size())], s.back()), n = perpendicular(d);
  const Point e = s.back();
  if (rng.chance(w.endHook)) {
    s.push_back(add(add(e, d, 0.3f * size), n, side * 0.4f * size));
    s.push_back(add(add(e, d, 0.1f * size), n, side * 0.8f * size));
    s.push_back(add(add(e, d, -0.2f * size), n, side * 0.9f * size));
  } else if (rng.chance(w.leadOut)) {
    s.push_back(add(add(e, d, 0.4f * size), n, side * 0.3f * size));
    s.push_back(add(add(e, d, 0.7f * size), n, side * 0.8f * size));
  }
}

// --- Shared stages --------------------------------------------------------------------------------

// A stroke's ends overshot (or trimmed), then its mild change of place and size about its centre;
// `box` grows by its points.
struct Box {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
};
void endsAndJitter(Stroke& s, Rng& rng, float overshoot, float scaleChange, float shift, Box& box) {
  if (s.size() >= 2) {
    overshootEnd(s, rng.symmetric(overshoot), true);
    overshootEnd(s, rng.symmetric(overshoot), false);
  }
  Point c{0.0f, 0.0f};
  for (const Point& p : s) c = {c.x + p.x, c.y + p.y};
  c = {c.x / s.size(), c.y / s.size()};
  const float scale = 1.0f + rng.symmetric(scaleChange);
  const float dx = rng.symmetric(shift), dy = rng.symmetric(shift);
  for (Point& p : s) {
    p = {c.x + (p.x - c.x) * scale + dx, c.y + (p.y - c.y) * scale + dy};
    box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
    box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
  }
}

// Elastic warp: one low-frequency wave per axis, in a random direction.
struct Wave {
  float fx, fy, phase, amp;
};
struct Waves {
  Wave w[2];
};
Waves drawWaves(Rng& rng, float amplitude) {
  Waves out;
  for (Wave& w : out.w) {
    const float angle = rng.uniform(0.0f, 2.0f * kPi), freq = 2.0f * kPi * rng.uniform(0.4f, 1.0f);
    w = {freq * std::cos(angle), freq * std::sin(angle), rng.uniform(0.0f, 2.0f * kPi), rng.uniform(0.3f, 1.0f) * amplitude};
  }
  return out;
}

// The warp, then the affine distortion about the glyph's centre (x scale, slant, rotation), into
// device units.
void toPlacement(std::vector<Stroke>& paths, const Box& box, const Waves& waves, float xScale, float slant,
                 float angle, const Placement& where) {
  const float cx = (box.minX + box.maxX) / 2.0f, cy = (box.minY + box.maxY) / 2.0f;
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const float h = where.height;
  const Wave& a = waves.w[0];
  const Wave& b = waves.w[1];
  for (Stroke& s : paths) {
    for (Point& p : s) {
      const float wx = p.x + a.amp * std::sin(a.fx * p.x + a.fy * p.y + a.phase);
      const float wy = p.y + b.amp * std::sin(b.fx * p.x + b.fy * p.y + b.phase);
      float u = (wx - cx) * xScale, v = wy - cy;
      u += slant * -v;  // a positive slant leans the tops to the right (y grows downward)
      const float ru = u * cosA - v * sinA, rv = u * sinA + v * cosA;
      p = {where.x0 + h * (cx + ru), where.y0 + h * (cy + rv)};
    }
  }
}

// The pen's time course: a fixed sampling rate, the speed rising and falling between corners by
// `share` (of the position 0..1 between two stops), with tremor.
struct Pen {
  float dt;                         // seconds between points
  float speed;                      // device units a second at full speed
  float strokeLo, strokeHi;         // each stroke's speed factor
  float holdChance;                 // chance that the first point is read twice (0: never drawn)
  float penUpLo, penUpHi;           // seconds between strokes
  float tremorAmp, tremorFreq, phaseX, phaseY;
};
// `cornersAt`, when given, holds each stroke's corners as lengths along it; else a corner is where
// two neighbouring segments turn sharply (the sparse paths of the glyphs have their corners there).
template <typename Share>
Ink penInk(const std::vector<Stroke>& paths, const Pen& pen, Rng& rng, Share share,
           const std::vector<std::vector<float>>* cornersAt = nullptr) {
  float time = 0.0f;
  std::vector<float> cumulative, stops;
  Ink ink;
  ink.strokes.reserve(paths.size());
  auto emit = [&](std::vector<InkPoint>& out, Point p) {
    const float tx = pen.tremorAmp * (std::sin(pen.tremorFreq * time + pen.phaseX) + 0.5f * rng.symmetric(1.0f));
    const float ty = pen.tremorAmp * (std::sin(1.13f * pen.tremorFreq * time + pen.phaseY) + 0.5f * rng.symmetric(1.0f));
    out.push_back({toDevice(p.x + tx), toDevice(p.y + ty)});
    time += pen.dt;
  };
  for (const Stroke& s : paths) {
    std::vector<InkPoint> out;
    const float len = strokeLength(s);
    if (s.size() < 2 || len < 1.0f) {
      // A tap: the pen rests for a few samples.
      const int count = 1 + static_cast<int>(rng.below(4));
      const Point p = s.front();
      for (int i = 0; i < count; ++i) emit(out, p);
    } else {
      // The pen slows to a stop at each corner and peaks between them, so each run from corner to
      // corner gets its own speed curve; samples land on the corners themselves.
      const float strokeSpeed = pen.speed * rng.uniform(pen.strokeLo, pen.strokeHi);
      cumulative.assign(1, 0.0f);
      stops.assign(1, 0.0f);
      const size_t strokeIndex = ink.strokes.size();
      for (size_t j = 1; j < s.size(); ++j) {
        cumulative.push_back(cumulative.back() + dist(s[j - 1], s[j]));
        if (cornersAt == nullptr && j + 1 < s.size()) {
          const Point a = unitDir(s[j - 1], s[j]), b = unitDir(s[j], s[j + 1]);
          if (a.x * b.x + a.y * b.y < kCornerCos) stops.push_back(cumulative.back());
        }
      }
      if (cornersAt != nullptr && strokeIndex < cornersAt->size())
        for (float at : (*cornersAt)[strokeIndex])
          if (at > stops.back() && at < len) stops.push_back(at);
      stops.push_back(len);
      size_t seg = 0;
      auto pointAt = [&](float at) {
        while (seg + 2 < s.size() && at > cumulative[seg + 1]) ++seg;
        const float segLen = cumulative[seg + 1] - cumulative[seg];
        const float f = segLen > 0.0f ? std::clamp((at - cumulative[seg]) / segLen, 0.0f, 1.0f) : 0.0f;
        return Point{s[seg].x + (s[seg + 1].x - s[seg].x) * f, s[seg].y + (s[seg + 1].y - s[seg].y) * f};
      };
      if (pen.holdChance > 0.0f && rng.chance(pen.holdChance)) emit(out, s.front());
      emit(out, s.front());
      for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const float a = stops[k], b = stops[k + 1];
        if (b - a <= 0.0f) continue;
        float at = a;
        while (at < b) {
          at = std::min(b, at + strokeSpeed * pen.dt * share((at - a) / (b - a)));
          emit(out, pointAt(at));
        }
      }
    }
    ink.strokes.push_back(std::move(out));
    time += rng.uniform(pen.penUpLo, pen.penUpHi);  // pen up between strokes
  }
  return ink;
}

// The pen at the writer's rate and speed, peaking between corners as sharply as the writer's hand
// does; the digitizer may read the first point twice while the pen settles. `h` is the device height
// of a glyph unit.
Ink writerPenInk(const std::vector<Stroke>& paths, const Writer& w, float h, Rng& rng,
                 const std::vector<std::vector<float>>* cornersAt = nullptr) {
  Pen pen{};
  pen.dt = 1.0f / w.sampleRate;
  pen.speed = h * w.speed * rng.uniform(0.85f, 1.15f);
  pen.tremorFreq = 2.0f * kPi * rng.uniform(6.0f, 12.0f);
  pen.phaseX = rng.uniform(0.0f, 2.0f * kPi);
  pen.phaseY = rng.uniform(0.0f, 2.0f * kPi);
  pen.tremorAmp = w.tremor * h;
  pen.strokeLo = 0.9f, pen.strokeHi = 1.1f;
  pen.holdChance = 0.3f;
  pen.penUpLo = 0.08f, pen.penUpHi = 0.3f;
  const float slow = w.cornerSlow, peak = w.speedPeak;
  return penInk(paths, pen, rng, [slow, peak](float u) {
    return std::max(slow + (1.0f - slow) * std::pow(std::sin(kPi * u), peak), 0.05f);
  }, cornersAt);
}

}  // namespace

const StyleRanges& styleRanges(Style style) { return isHeldOut(style) ? kHeldOut : kTrain; }

Ink synthesize(const Glyph& glyph, Style style, const Placement& where, uint64_t seed) {
  if (byWriters(style)) return synthesize(glyph, drawWriter(style, seed), where, mix64(seed ^ 0x5A4D9Eull));
  return synthesize(glyph, styleRanges(style), where, seed);
}

Ink synthesize(const Glyph& glyph, const StyleRanges& r, const Placement& where, uint64_t seed) {
  Rng rng(seed);

  // Order and direction variants, then joining of strokes that touch.
  std::vector<Stroke> strokes = glyph.strokes;
  strokes.erase(std::remove_if(strokes.begin(), strokes.end(), [](const Stroke& s) { return s.empty(); }),
                strokes.end());
  if (strokes.size() >= 2 && rng.chance(r.reorderChance)) {
    const uint32_t i = rng.below(static_cast<uint32_t>(strokes.size() - 1));
    std::swap(strokes[i], strokes[i + 1]);
  }
  for (Stroke& s : strokes) {
    if (s.size() >= 2 && rng.chance(r.reverseChance)) std::reverse(s.begin(), s.end());
  }
  std::vector<Stroke> joined;
  joined.reserve(strokes.size());
  for (Stroke& s : strokes) {
    if (!joined.empty() && joined.back().size() >= 2 && s.size() >= 2 &&
        dist(joined.back().back(), s.front()) < kTouching && rng.chance(r.joinChance)) {
      joined.back().insert(joined.back().end(), s.begin() + 1, s.end());
    } else {
      joined.push_back(std::move(s));
    }
  }

  // Smoothing, overshoot and per-stroke jitter in glyph space.
  std::vector<Stroke> paths(joined.size());
  Box box;
  for (size_t k = 0; k < joined.size(); ++k) {
    smoothStroke(joined[k], paths[k]);
    endsAndJitter(paths[k], rng, r.overshoot, r.strokeScale, r.strokeShift, box);
  }
  const Waves waves = drawWaves(rng, r.warp);
  const float aspect = 1.0f + rng.symmetric(r.aspect);
  const float slant = rng.symmetric(r.slant);
  const float angle = rng.symmetric(r.rotation);
  toPlacement(paths, box, waves, aspect, slant, angle, where);

  const float h = where.height;
  Pen pen{};
  pen.dt = 1.0f / r.sampleRate;
  pen.speed = h * rng.uniform(r.speedMin, r.speedMax);
  pen.tremorFreq = 2.0f * kPi * rng.uniform(7.0f, 11.0f);
  pen.phaseX = rng.uniform(0.0f, 2.0f * kPi);
  pen.phaseY = rng.uniform(0.0f, 2.0f * kPi);
  pen.tremorAmp = r.tremor * h;
  pen.strokeLo = 0.85f, pen.strokeHi = 1.15f;
  pen.penUpLo = 0.08f, pen.penUpHi = 0.25f;
  return penInk(paths, pen, rng, [](float u) { return 0.1f + 0.9f * std::sin(kPi * u) + 0.15f; });
}

Ink synthesize(const Glyph& glyph, const Writer& w, const Placement& where, uint64_t seed, uint32_t habitKey) {
  Rng rng(seed);
  const float v = w.vary;
  // The writer's habits for this class: the same for every sample of it.
  const uint64_t habit = mix64(w.habits ^ (0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(habitKey) + 1)));
  auto habitual = [&](uint64_t which, float chance) {
    return static_cast<float>(mix64(habit ^ which) >> 11) * (1.0f / 9007199254740992.0f) < chance;
  };

  // Order and direction: the habit, and now and then a slip.
  std::vector<Stroke> strokes = glyph.strokes;
  strokes.erase(std::remove_if(strokes.begin(), strokes.end(), [](const Stroke& s) { return s.empty(); }),
                strokes.end());
  if (strokes.size() >= 2) {
    const uint32_t pairs = static_cast<uint32_t>(strokes.size() - 1);
    if (habitual(1, w.reorder)) {
      const uint32_t i = static_cast<uint32_t>(mix64(habit ^ 2) % pairs);
      std::swap(strokes[i], strokes[i + 1]);
    }
    if (rng.chance(0.03f * v)) {
      const uint32_t i = rng.below(pairs);
      std::swap(strokes[i], strokes[i + 1]);
    }
  }
  for (size_t k = 0; k < strokes.size(); ++k) {
    Stroke& s = strokes[k];
    if (s.size() < 2) continue;
    float chance = habitual(100 + k, w.reverse) ? 0.9f : 0.02f * v;
    if (isBar(s) && s.front().x < s.back().x && habitual(200 + k, w.reverseBars)) chance = std::max(chance, 0.9f);
    if (rng.chance(chance)) std::reverse(s.begin(), s.end());
  }

  // Pen lifts within a stroke, then strokes drawn in one go: those that touch, and now and then
  // ones apart, the pen travelling from one to the next.
  std::vector<Stroke> pieces;
  for (Stroke& s : strokes) {
    Stroke first, second;
    if (s.size() >= 2 && rng.chance(w.split) && splitStroke(s, rng, &first, &second)) {
      pieces.push_back(std::move(first));
      pieces.push_back(std::move(second));
    } else {
      pieces.push_back(std::move(s));
    }
  }
  std::vector<Stroke> joined;
  for (Stroke& s : pieces) {
    if (!joined.empty() && joined.back().size() >= 2 && s.size() >= 2) {
      const float gap = dist(joined.back().back(), s.front());
      if (gap < kTouching && rng.chance(w.joinTouching)) {
        joined.back().insert(joined.back().end(), s.begin() + 1, s.end());
        continue;
      }
      if (gap < 0.3f && rng.chance(w.joinApart)) {
        joined.back().insert(joined.back().end(), s.begin(), s.end());
        continue;
      }
    }
    joined.push_back(std::move(s));
  }

  // Loops, corners and hooks on the path, then smoothing, overshoot of the ends and the mild
  // variation of each stroke's place and size.
  std::vector<Stroke> paths(joined.size());
  Box box;
  for (size_t k = 0; k < joined.size(); ++k) {
    Stroke raw = loopsAndCorners(joined[k], w, rng);
    hooks(raw, w, rng);
    smoothStroke(raw, paths[k]);
    endsAndJitter(paths[k], rng, w.endOvershoot, 0.04f * v, 0.015f * v, box);
  }
  // The writer's width, slant and tilt with this sample's variation, a slow warp.
  const Waves waves = drawWaves(rng, w.warp);
  const float width = w.width * (1.0f + rng.symmetric(0.05f * v));
  const float slant = w.slant + rng.symmetric(0.05f * v);
  const float angle = w.rotation + rng.symmetric(0.04f * v);
  toPlacement(paths, box, waves, width, slant, angle, where);

  return writerPenInk(paths, w, where.height, rng);
}

namespace {

// The corners of a densely sampled path, as lengths along it: where the path turns sharply between
// the stretch of `span` before a point and the one after it, at the sharpest point of each such turn.
std::vector<float> cornersAlong(const Stroke& s, float span) {
  std::vector<float> along(s.size(), 0.0f);
  for (size_t i = 1; i < s.size(); ++i) along[i] = along[i - 1] + dist(s[i - 1], s[i]);
  std::vector<float> turn(s.size(), 1.0f);  // cosine of the turn at each point
  size_t back = 0, ahead = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    while (along[i] - along[back] > span) ++back;
    while (ahead + 1 < s.size() && along[ahead] - along[i] < span) ++ahead;
    if (back == i || ahead == i || along[i] - along[back] < 0.5f * span || along[ahead] - along[i] < 0.5f * span)
      continue;
    const Point a = unitDir(s[back], s[i]), b = unitDir(s[i], s[ahead]);
    turn[i] = a.x * b.x + a.y * b.y;
  }
  std::vector<float> out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (turn[i] >= kCornerCos) continue;
    // The sharpest point of its run of sharp points.
    size_t j = i, best = i;
    while (j + 1 < s.size() && turn[j] < kCornerCos) {
      if (turn[j] < turn[best]) best = j;
      ++j;
    }
    out.push_back(along[best]);
    i = j;
  }
  return out;
}

}  // namespace

Ink retime(const Glyph& path, const Writer& w, const Placement& where, uint64_t seed) {
  Rng rng(seed);
  std::vector<Stroke> paths;
  std::vector<std::vector<float>> corners;
  for (const Stroke& s : path.strokes) {
    if (s.empty()) continue;
    corners.push_back(cornersAlong(s, 0.05f));
    Stroke device;
    for (const Point& p : s) device.push_back({where.x0 + where.height * p.x, where.y0 + where.height * p.y});
    for (float& c : corners.back()) c *= where.height;
    paths.push_back(std::move(device));
  }
  return writerPenInk(paths, w, where.height, rng, &corners);
}

std::vector<Ink> synthesizeBatch(const std::vector<SynthRequest>& requests, uint64_t seed, unsigned threads) {
  std::vector<Ink> out(requests.size());
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, std::max<size_t>(1, requests.size()));
  auto work = [&](unsigned first) {
    for (size_t i = first; i < requests.size(); i += threads) {
      const SynthRequest& q = requests[i];
      out[i] = synthesize(*q.glyph, q.style, q.where, sampleSeed(seed, i));
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
  work(0);
  for (std::thread& t : pool) t.join();
  return out;
}

}  // namespace ink
