// Small helpers the post-processing rule sets share: symbol boxes with their derived measures, code
// classes and candidate look-ups. Internal to the rule sets.
#ifndef MATH_CORE_HMC_RULE_SUPPORT_H
#define MATH_CORE_HMC_RULE_SUPPORT_H

#include <algorithm>

#include "math/core/hmc_postproc.h"
#include "math/core/hmc_symbol_codes.h"
#include "math/core/hmc_vocabulary.h"

namespace hmc_rules {

struct Box {
  int l, r, t, b, w, h, cy, cx;
};

inline Box boxOf(const HMC_RECT& x) {
  return {x.left, x.right, x.top, x.bottom, x.right - x.left + 1, x.bottom - x.top + 1, (x.top + x.bottom) >> 1,
          (x.left + x.right) >> 1};
}
inline Box boxOf(const HMC_STROKE& s) { return boxOf(HMC_RECT{s.left, s.right, s.top, s.bottom}); }

inline int candidates(const HMC_SEG_SYMBOL& s) { return std::max(0, std::min<int>(s.candidateCount, HMC_SEG_CANDIDATES)); }

// First rank in [from, to] (clipped to the list) holding code, or -1.
inline int rankOf(const HMC_SEG_SYMBOL& s, HMC_SYMBOL_CODE code, int from = 0, int to = HMC_SEG_CANDIDATES - 1) {
  const int last = std::min(to, candidates(s) - 1);
  for (int k = std::max(from, 0); k <= last; ++k)
    if (s.codes[k] == code) return k;
  return -1;
}
// First rank in [from, to] holding either code, or -1.
inline int firstOf(const HMC_SEG_SYMBOL& s, HMC_SYMBOL_CODE a, HMC_SYMBOL_CODE b, int from, int to) {
  const int ka = rankOf(s, a, from, to), kb = rankOf(s, b, from, to);
  return ka < 0 ? kb : kb < 0 ? ka : std::min(ka, kb);
}
inline bool holds(const HMC_SEG_SYMBOL& s, int k, HMC_SYMBOL_CODE code) { return k < candidates(s) && s.codes[k] == code; }

inline bool validStrokes(const HMC_SEG_SYMBOL& s) {
  return s.firstStroke >= 0 && s.lastStroke >= s.firstStroke && s.lastStroke < HMC_MAX_STROKES;
}

using hmc_vocab::isLetter;
using hmc_vocab::isOperator;

// Vertical overlap (smaller bottom - larger top + 1) and the larger height of two boxes.
inline int verticalOverlap(const Box& a, const Box& b) { return std::min(a.b, b.b) - std::max(a.t, b.t) + 1; }

}  // namespace hmc_rules

#endif  // MATH_CORE_HMC_RULE_SUPPORT_H
