// Binding and scoring of the spatial-relation model.
#include "hmc_relation_model.h"

#include <climits>
#include <cstddef>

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
    const SGM_REL_CLASS& k = binding->classes[c];
    float m = 1.0e10f;
    for (int j = 0; j < SGM_REL_COMPONENTS; ++j) {
      const float* mean = k.means + SGM_REL_FEATURES * j;
      const float* inv = k.inverseVariances + SGM_REL_FEATURES * j;
      float s = k.constantTerms[j] - k.weightTerms[j];
      bool abandoned = false;
      for (int f = 0; f < SGM_REL_FEATURES; ++f) {
        const float d = features[f] - mean[f];
        s += d * d * inv[f];
        // The running cost only grows with further features (for a sound model), so a component
        // already no better than the best one is dropped.
        if (f < SGM_REL_FEATURES - 1 && !(s < m)) {
          abandoned = true;
          break;
        }
      }
      if (!abandoned && s < m) m = s;
    }
    const double scaled = static_cast<double>(m) * 100.0;
    int score;
    if (!(scaled < static_cast<double>(INT_MAX)))
      score = INT_MAX;
    else if (scaled <= static_cast<double>(INT_MIN))
      score = INT_MIN;
    else
      score = static_cast<int>(scaled);
    scores[c] = score;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

SGM_REL* hmcEngineRelationModel(HMC_ENGINE* engine) { return reinterpret_cast<SGM_REL*>(engine->relationModel); }

}  // extern "C"
