// A small scene for tests of the post-processing rules: strokes drawn in working units and one
// hypothesis of symbols with their candidate lists, as segmentation leaves them (R = 100, W = 80).
#ifndef MATH_CORE_TESTS_POSTPROC_SCENE_H
#define MATH_CORE_TESTS_POSTPROC_SCENE_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "hmc_postproc.h"

namespace postproc_scene {

using Codes = std::vector<HMC_SYMBOL_CODE>;
using Stroke = std::vector<std::pair<int, int>>;

inline Stroke line(int x0, int y0, int x1, int y1, int steps = 4) {
  Stroke s;
  for (int i = 0; i <= steps; ++i) s.push_back({x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps});
  return s;
}
inline Stroke dot(int x, int y) { return {{x, y}}; }
// A filled-in square blob of the given side, drawn as one stroke.
inline Stroke blob(int x, int y, int side) { return {{x, y}, {x + side - 1, y + side - 1}}; }
// Joins stroke pieces into one stroke (the shared end points are kept once).
inline Stroke path(const std::vector<Stroke>& pieces) {
  Stroke s;
  for (const Stroke& p : pieces)
    for (const auto& pt : p)
      if (s.empty() || s.back() != pt) s.push_back(pt);
  return s;
}

struct Scene {
  std::vector<uint16_t> points;
  std::vector<HMC_STROKE> strokes = std::vector<HMC_STROKE>(HMC_MAX_STROKES);
  std::unique_ptr<HMC_SEG_HYPOTHESIS[]> hypotheses{new HMC_SEG_HYPOTHESIS[HMC_MAX_HYPOTHESES]()};
  HMC_INK_CONTEXT c{};
  int strokeCount = 0;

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

  // A symbol of the given strokes and candidates (scores 100, 200, ... unless given).
  int add(const std::vector<Stroke>& ss, const Codes& codes, const std::vector<int>& scores = {}) {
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

  // Closes the point list and points the context at the scene's records.
  void finish() {
    points.push_back(HMC_INK_MARK);
    points.push_back(HMC_INK_MARK);
    c.points = points.data();
    c.pointCount = static_cast<uint16_t>(points.size() / 2);
    c.strokes = strokes.data();
    c.hypotheses = hypotheses.get();
  }

  void run() {
    finish();
    hmcRecogPostproc(&c);
  }

  Codes codes(int i) {
    const HMC_SEG_SYMBOL& s = symbol(i);
    return Codes(s.codes, s.codes + s.candidateCount);
  }
  std::vector<int> scores(int i) {
    const HMC_SEG_SYMBOL& s = symbol(i);
    return std::vector<int>(s.scores, s.scores + s.candidateCount);
  }
};

}  // namespace postproc_scene

#endif  // MATH_CORE_TESTS_POSTPROC_SCENE_H
