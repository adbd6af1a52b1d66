// The rule scenes of postproc_rule_fixture.h, with two more ways to draw a stroke that the
// confusable-pair and group-score tests use: a square blob and a path of joined pieces.
#ifndef MATH_CORE_TESTS_POSTPROC_SCENE_H
#define MATH_CORE_TESTS_POSTPROC_SCENE_H

#include <vector>

#include "postproc_rule_fixture.h"

namespace postproc_scene {

using namespace postproc_fixture;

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

}  // namespace postproc_scene

#endif  // MATH_CORE_TESTS_POSTPROC_SCENE_H
