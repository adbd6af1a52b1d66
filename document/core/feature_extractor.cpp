// The two-stroke window over a page's strokes.
#include "document/core/feature_extractor.h"

#include <utility>

#include "document/core/features.h"

namespace Core {

void OfflineFeatureExtractor::addStroke(const DLA::Stroke& stroke) {
  // The swap makes the last stroke the previous one without copying it; the assignment then
  // overwrites the older of the two, so it has to come second.
  std::swap(latest_, previous_);
  *latest_ = stroke;
  if (seen_ < 2) ++seen_;
}

bool OfflineFeatureExtractor::calculate(std::vector<double>& features) const {
  if (seen_ == 0) return false;
  Features::strokePairFeatures(seen_ == 1 ? *latest_ : *previous_, *latest_, features);
  return true;
}

}  // namespace Core
