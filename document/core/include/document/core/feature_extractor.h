// Turns the strokes of a page, fed one at a time in order, into feature vectors of each stroke
// paired with the one before it.
#ifndef DOCUMENT_CORE_FEATURE_EXTRACTOR_H
#define DOCUMENT_CORE_FEATURE_EXTRACTOR_H

#include <vector>

#include "document/core/stroke.h"

namespace Core {

class FeatureExtractor {
 public:
  virtual ~FeatureExtractor() = default;
  virtual void addStroke(const DLA::Stroke& stroke) = 0;
  virtual void clear() = 0;
  // Fills the feature vector of the latest stroke; false when there is no stroke yet.
  virtual bool calculate(std::vector<double>& features) const = 0;
};

// Keeps the last two strokes in two slots that swap roles on every addition.
class OfflineFeatureExtractor : public FeatureExtractor {
 public:
  void addStroke(const DLA::Stroke& stroke) override;
  // Forgets the strokes seen (the slots keep their contents until overwritten).
  void clear() override { seen_ = 0; }
  // One stroke seen: that stroke paired with itself; two or more: the previous with the latest.
  bool calculate(std::vector<double>& features) const override;

 private:
  DLA::Stroke slots_[2];
  DLA::Stroke* latest_ = &slots_[0];
  DLA::Stroke* previous_ = &slots_[1];
  int seen_ = 0;  // 0 to 2
};

}  // namespace Core

#endif  // DOCUMENT_CORE_FEATURE_EXTRACTOR_H
