// Binding and scoring of the spatial-relation model.
#include "math/analysis/hmc_relation_model.h"

#include <climits>
#include <cmath>
#include <cstddef>

namespace {

// 100 x a component cost as the class score, saturating at the int range.
int scoreOf(float m) {
  const double scaled = static_cast<double>(m) * 100.0;
  if (!(scaled < static_cast<double>(INT_MAX))) return INT_MAX;
  if (scaled <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(scaled);
}

// A cost at or above which a class scores at least `score`: 100 x the cost, rounded in double
// precision, is then at least score, which truncation toward zero keeps at or above score. Two steps
// up from score / 100 cover both roundings.
float costBound(int score) {
  const float near = static_cast<float>(score / 100.0);
  return std::nextafter(std::nextafter(near, INFINITY), INFINITY);
}

// The lowest cost among a class's components. The running cost only grows with further features
// (for a sound model), so a component is dropped once it reaches the best cost so far or `bound`,
// whichever is lower (INFINITY: the best so far alone).
float classCost(const SGM_REL_CLASS& k, const float* features, float bound) {
  float m = 1.0e10f;
  for (int j = 0; j < SGM_REL_COMPONENTS; ++j) {
    const float* mean = k.means + SGM_REL_FEATURES * j;
    const float* inv = k.inverseVariances + SGM_REL_FEATURES * j;
    const float limit = m < bound ? m : bound;
    float s = k.constantTerms[j] - k.weightTerms[j];
    bool abandoned = false;
    for (int f = 0; f < SGM_REL_FEATURES; ++f) {
      const float d = features[f] - mean[f];
      s += d * d * inv[f];
      if (f < SGM_REL_FEATURES - 1 && !(s < limit)) {
        abandoned = true;
        break;
      }
    }
    if (!abandoned && s < m) m = s;
  }
  return m;
}

}  // namespace

extern "C" {

void hcrLoadSGM_REL(const void* block, SGM_REL* binding) {
  if (block == nullptr || binding == nullptr) return;
  const auto* base = static_cast<const unsigned char*>(block);
  auto at = [&](size_t offset) { return reinterpret_cast<const float*>(base + offset); };
  binding->offsets = at(0);
  binding->scales = at(36);
  for (size_t c = 0; c < SGM_REL_CLASSES; ++c) {
    const size_t start = 72 + SGM_REL_CLASS_BYTES * c;
    binding->classes[c] = SGM_REL_CLASS{at(start), at(start + 256), at(start + 2560), at(start + 4864)};
  }
}

void hcrReleaseSGM_REL(SGM_REL* binding) {
  if (binding == nullptr) return;
  binding->offsets = binding->scales = nullptr;
  for (SGM_REL_CLASS& c : binding->classes) c = SGM_REL_CLASS{nullptr, nullptr, nullptr, nullptr};
}

int getGmmScore_REL(const float* features, const SGM_REL* binding, int /*ignored*/, int* scores, int* marks) {
  int best = -1;
  int bestScore = SGM_REL_NO_CLASS;
  for (int c = 0; c < SGM_REL_CLASSES; ++c) {
    marks[c] = -1;
    const float m = classCost(binding->classes[c], features, INFINITY);
    const int score = scoreOf(m);
    scores[c] = score;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

int hmcRelationModelMonotone(const SGM_REL* binding) {
  for (const SGM_REL_CLASS& k : binding->classes)
    for (int v = 0; v < SGM_REL_COMPONENTS * SGM_REL_FEATURES; ++v)
      if (!(k.inverseVariances[v] >= 0)) return 0;
  return 1;
}

void hmcRelationBestTwo(const float* features, const SGM_REL* binding, int firstTry, int* best, int* second) {
  // The two lowest (score, class) pairs so far, ranked by score and then by class, as the scores of
  // every class would rank them. A class yet to be scored can rank first or second only ahead of the
  // second of them, so its components are dropped once their running cost reaches the cost that gives
  // that score. With costs that never fall as features are added, a class that keeps a component below
  // that cost has the cost it would have had with every component scored (a dropped component ends no
  // lower than where it stopped); a class that keeps none ranks behind two others, and its exact score
  // is never needed. The class tried first (the likely winner) makes the bound tight early.
  int score1 = INT_MAX, class1 = -1, score2 = INT_MAX, class2 = -1;
  const bool hinted = firstTry >= 0 && firstTry < SGM_REL_CLASSES;
  for (int step = 0; step < SGM_REL_CLASSES + (hinted ? 1 : 0); ++step) {
    int c = step;
    if (hinted) {
      c = step == 0 ? firstTry : step - 1;
      if (step > 0 && c == firstTry) continue;
    }
    float bound = INFINITY;
    if (class2 >= 0) {
      // Ahead of (score2, class2) means a lower score, or the same score and a lower class.
      const long long needed = c < class2 ? score2 : score2 - 1LL;  // the highest score that still ranks ahead
      if (needed < INT_MIN) continue;                                // nothing can
      bound = needed >= INT_MAX ? INFINITY : costBound(static_cast<int>(needed + 1));
    }
    const float m = classCost(binding->classes[c], features, bound);
    if (!(m < bound)) continue;
    const int score = scoreOf(m);
    const auto ahead = [](int sa, int ca, int sb, int cb) { return cb < 0 || sa < sb || (sa == sb && ca < cb); };
    if (ahead(score, c, score1, class1)) {
      score2 = score1;
      class2 = class1;
      score1 = score;
      class1 = c;
    } else if (ahead(score, c, score2, class2)) {
      score2 = score;
      class2 = c;
    }
  }
  // As getGmmScore_REL: a best class scores below 999,999; the second is taken among the others
  // below 9,999,999.
  if (class1 >= 0 && score1 < SGM_REL_NO_CLASS) {
    *best = class1;
    *second = class2 >= 0 && score2 < 9999999 ? class2 : -1;
  } else {
    *best = -1;
    *second = class1 >= 0 && score1 < 9999999 ? class1 : -1;
  }
}

SGM_REL* hmcEngineRelationModel(HMC_ENGINE* engine) { return reinterpret_cast<SGM_REL*>(engine->relationModel); }

}  // extern "C"
