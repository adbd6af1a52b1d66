// The ink synthesizer. Stages, in order: stroke order and direction variants, joining of touching
// strokes, corner-preserving smoothing (a shape-preserving cubic between corners, which also turns
// sparse medians into curves), per-stroke overshoot and jitter, a low-frequency elastic warp, the
// glyph-wide affine distortion (aspect, slant, rotation), then the pen's time course: a bell-shaped
// speed along each stroke sampled at the digitizer's fixed rate, with tremor, rounded to device units.
#include "synthesizer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "rng.h"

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

}  // namespace

const StyleRanges& styleRanges(Style style) { return style == Style::Train ? kTrain : kHeldOut; }

Ink synthesize(const Glyph& glyph, Style style, const Placement& where, uint64_t seed) {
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
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (size_t k = 0; k < joined.size(); ++k) {
    Stroke& s = paths[k];
    smoothStroke(joined[k], s);
    if (s.size() >= 2) {
      overshootEnd(s, rng.symmetric(r.overshoot), true);
      overshootEnd(s, rng.symmetric(r.overshoot), false);
    }
    Point c{0.0f, 0.0f};
    for (const Point& p : s) c = {c.x + p.x, c.y + p.y};
    c = {c.x / s.size(), c.y / s.size()};
    const float scale = 1.0f + rng.symmetric(r.strokeScale);
    const float dx = rng.symmetric(r.strokeShift), dy = rng.symmetric(r.strokeShift);
    for (Point& p : s) {
      p = {c.x + (p.x - c.x) * scale + dx, c.y + (p.y - c.y) * scale + dy};
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  }

  // Elastic warp: one low-frequency wave per axis, in a random direction.
  struct Wave {
    float fx, fy, phase, amp;
  };
  Wave waves[2];
  for (Wave& w : waves) {
    const float angle = rng.uniform(0.0f, 2.0f * kPi), freq = 2.0f * kPi * rng.uniform(0.4f, 1.0f);
    w = {freq * std::cos(angle), freq * std::sin(angle), rng.uniform(0.0f, 2.0f * kPi), rng.uniform(0.3f, 1.0f) * r.warp};
  }
  // Affine distortion about the glyph's centre, then into device units.
  const float cx = (minX + maxX) / 2.0f, cy = (minY + maxY) / 2.0f;
  const float aspect = 1.0f + rng.symmetric(r.aspect);
  const float slant = rng.symmetric(r.slant);
  const float angle = rng.symmetric(r.rotation);
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  const float h = where.height;
  for (Stroke& s : paths) {
    for (Point& p : s) {
      const float wx = p.x + waves[0].amp * std::sin(waves[0].fx * p.x + waves[0].fy * p.y + waves[0].phase);
      const float wy = p.y + waves[1].amp * std::sin(waves[1].fx * p.x + waves[1].fy * p.y + waves[1].phase);
      float u = (wx - cx) * aspect, v = wy - cy;
      u += slant * -v;  // a positive slant leans the tops to the right (y grows downward)
      const float ru = u * cosA - v * sinA, rv = u * sinA + v * cosA;
      p = {where.x0 + h * (cx + ru), where.y0 + h * (cy + rv)};
    }
  }

  // The pen's time course: a fixed sampling rate, speed rising and falling along each stroke.
  const float dt = 1.0f / r.sampleRate;
  const float speed = h * rng.uniform(r.speedMin, r.speedMax);
  const float tremorFreq = 2.0f * kPi * rng.uniform(7.0f, 11.0f);
  const float tremorPhaseX = rng.uniform(0.0f, 2.0f * kPi), tremorPhaseY = rng.uniform(0.0f, 2.0f * kPi);
  const float tremorAmp = r.tremor * h;
  float time = 0.0f;
  std::vector<float> cumulative, stops;
  Ink ink;
  ink.strokes.reserve(paths.size());
  auto emit = [&](std::vector<InkPoint>& out, Point p) {
    const float tx = tremorAmp * (std::sin(tremorFreq * time + tremorPhaseX) + 0.5f * rng.symmetric(1.0f));
    const float ty = tremorAmp * (std::sin(1.13f * tremorFreq * time + tremorPhaseY) + 0.5f * rng.symmetric(1.0f));
    out.push_back({toDevice(p.x + tx), toDevice(p.y + ty)});
    time += dt;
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
      // corner gets its own bell-shaped speed; samples land on the corners themselves.
      const float strokeSpeed = speed * rng.uniform(0.85f, 1.15f);
      cumulative.assign(1, 0.0f);
      stops.assign(1, 0.0f);
      for (size_t j = 1; j < s.size(); ++j) {
        cumulative.push_back(cumulative.back() + dist(s[j - 1], s[j]));
        if (j + 1 < s.size()) {
          const Point a = unitDir(s[j - 1], s[j]), b = unitDir(s[j], s[j + 1]);
          if (a.x * b.x + a.y * b.y < kCornerCos) stops.push_back(cumulative.back());
        }
      }
      stops.push_back(len);
      size_t seg = 0;
      auto pointAt = [&](float at) {
        while (seg + 2 < s.size() && at > cumulative[seg + 1]) ++seg;
        const float segLen = cumulative[seg + 1] - cumulative[seg];
        const float f = segLen > 0.0f ? std::clamp((at - cumulative[seg]) / segLen, 0.0f, 1.0f) : 0.0f;
        return Point{s[seg].x + (s[seg + 1].x - s[seg].x) * f, s[seg].y + (s[seg + 1].y - s[seg].y) * f};
      };
      emit(out, s.front());
      for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const float a = stops[k], b = stops[k + 1];
        if (b - a <= 0.0f) continue;
        float at = a;
        while (at < b) {
          const float u = (at - a) / (b - a);
          at = std::min(b, at + strokeSpeed * dt * (0.1f + 0.9f * std::sin(kPi * u) + 0.15f));
          emit(out, pointAt(at));
        }
      }
    }
    ink.strokes.push_back(std::move(out));
    time += rng.uniform(0.08f, 0.25f);  // pen up between strokes
  }
  return ink;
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
