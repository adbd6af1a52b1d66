// Scenes for the candidate post-processing rules: strokes drawn as point lists, symbols with their
// strokes and candidate lists, one hypothesis on top of them, and the measures every rule reads.
// Working units, y down, with a typical symbol height R of 100 and width W of 80.
#ifndef MATH_CORE_TESTS_POSTPROC_RULE_FIXTURE_H
#define MATH_CORE_TESTS_POSTPROC_RULE_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "math/core/hmc_postproc.h"

namespace postproc_fixture {

using Codes = std::vector<HMC_SYMBOL_CODE>;
using Scores = std::vector<int>;
using Stroke = std::vector<std::pair<int, int>>;

// A straight stroke of steps + 1 evenly spaced points.
inline Stroke line(int x0, int y0, int x1, int y1, int steps = 4) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) s.push_back({x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps});
  return s;
}
inline Stroke dot(int x, int y) { return {{x, y}}; }
// Joins strokes into one (a polyline through all their points).
inline Stroke join(std::initializer_list<Stroke> parts) {
  Stroke s;
  for (const Stroke& p : parts) s.insert(s.end(), p.begin(), p.end());
  return s;
}
// A half ellipse from the top (cx, top) to the bottom (cx, bottom) bulging to the side of sign(bulge) by
// |bulge|: "(" has a negative bulge, ")" a positive one.
inline Stroke arc(int cx, int top, int bottom, int bulge, int steps = 16) {
  Stroke s;
  const double pi = std::acos(-1.0);
  for (int i = 0; i <= steps; ++i) {
    const double a = pi * i / steps;
    s.push_back({cx + static_cast<int>(std::lround(bulge * std::sin(a))),
                 static_cast<int>(std::lround(top + (bottom - top) * (1 - std::cos(a)) / 2))});
  }
  return s;
}

// Strokes and one hypothesis of symbols, as segmentation leaves them.
struct Scene {
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT c{};
  int strokeCount = 0;
  HMC_HYPOTHESIS_MEASURES m{};

  Scene() {
    c.charHeight = 100;
    c.charWidth = 80;
    c.hypothesisCount = 1;
  }
  HMC_SEG_HYPOTHESIS& hyp() { return hypotheses[0]; }
  HMC_SEG_SYMBOL& symbol(int i) { return hyp().symbols[i]; }

  int addStroke(const Stroke& pts) {
    HMC_STROKE& s = strokes[strokeCount];
    s = HMC_STROKE{};
    s.firstPoint = static_cast<int16_t>(points.size() / 2);
    s.pointCount = static_cast<int16_t>(pts.size());
    s.left = s.top = 32767;
    int sx = 0, sy = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto [x, y] = pts[i];
      points.push_back(static_cast<uint16_t>(x));
      points.push_back(static_cast<uint16_t>(y));
      s.left = static_cast<int16_t>(std::min<int>(s.left, x));
      s.right = static_cast<int16_t>(std::max<int>(s.right, x));
      s.top = static_cast<int16_t>(std::min<int>(s.top, y));
      s.bottom = static_cast<int16_t>(std::max<int>(s.bottom, y));
      sx += x;
      sy += y;
      if (i > 0) {
        s.pathX = static_cast<int16_t>(s.pathX + std::abs(x - pts[i - 1].first));
        s.pathY = static_cast<int16_t>(s.pathY + std::abs(y - pts[i - 1].second));
      }
    }
    s.firstX = static_cast<int16_t>(pts.front().first);
    s.firstY = static_cast<int16_t>(pts.front().second);
    s.lastX = static_cast<int16_t>(pts.back().first);
    s.lastY = static_cast<int16_t>(pts.back().second);
    s.meanX = static_cast<int16_t>(sx / static_cast<int>(pts.size()));
    s.meanY = static_cast<int16_t>(sy / static_cast<int>(pts.size()));
    s.strokeNumber = static_cast<int16_t>(strokeCount);
    points.push_back(HMC_INK_MARK);
    points.push_back(0);
    return strokeCount++;
  }

  // A symbol of the given strokes and candidates; scores 100, 200, ... unless given.
  int add(const std::vector<Stroke>& ss, const Codes& codes, const Scores& scores = {}) {
    HMC_SEG_SYMBOL& s = symbol(hyp().symbolCount);
    s = HMC_SEG_SYMBOL{};
    s.firstStroke = static_cast<int16_t>(strokeCount);
    for (const Stroke& st : ss) addStroke(st);
    s.lastStroke = static_cast<int16_t>(strokeCount - 1);
    s.candidateCount = static_cast<int16_t>(codes.size());
    for (size_t k = 0; k < codes.size(); ++k) {
      s.codes[k] = codes[k];
      s.scores[k] = static_cast<uint16_t>(k < scores.size() ? scores[k] : 100 * (k + 1));
    }
    return hyp().symbolCount++;
  }

  // Ends the ink and points the context at it; the rules may be called after this.
  void finish() {
    if (c.points == nullptr) {
      points.push_back(HMC_INK_MARK);
      points.push_back(HMC_INK_MARK);
    }
    c.points = points.data();
    c.pointCount = static_cast<uint16_t>(points.size() / 2);
    c.strokes = strokes.data();
    c.hypotheses = hypotheses.get();
  }
  // The hypothesis measures, as the pass takes them before its rules.
  HMC_HYPOTHESIS_MEASURES& measure() {
    finish();
    hmcMeasureHypothesis(&c, &hyp(), &m);
    return m;
  }
  HMC_SYMBOL_SHAPE shape(int i) {
    HMC_SYMBOL_SHAPE s{};
    hmcMeasureSymbol(&c, &symbol(i), m.boxes[i], &s);
    return s;
  }
  // The whole pass.
  void run() {
    finish();
    hmcRecogPostproc(&c);
  }

  Codes codes(int i) {
    const HMC_SEG_SYMBOL& s = symbol(i);
    return Codes(s.codes, s.codes + std::max<int>(0, s.candidateCount));
  }
  Scores scores(int i) {
    const HMC_SEG_SYMBOL& s = symbol(i);
    return Scores(s.scores, s.scores + std::max<int>(0, s.candidateCount));
  }
};

}  // namespace postproc_fixture

#endif  // MATH_CORE_TESTS_POSTPROC_RULE_FIXTURE_H
