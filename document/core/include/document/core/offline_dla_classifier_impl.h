// The layout classifier: two recurrent networks read from one model stream label every stroke of a
// page as text or not, and decide whether each text stroke continues the text group before it.
#ifndef DOCUMENT_CORE_OFFLINE_DLA_CLASSIFIER_IMPL_H
#define DOCUMENT_CORE_OFFLINE_DLA_CLASSIFIER_IMPL_H

#include <cstddef>
#include <istream>
#include <memory>

#include "document/core/dla_classifier_impl.h"
#include "document/core/feature_extractor.h"
#include "document/snet/classifier.h"
#include "workmem/work_arena.h"

namespace Core {

class OfflineDLAClassifierImpl : public DLAClassifierImpl {
 public:
  OfflineDLAClassifierImpl(const std::shared_ptr<FeatureExtractor>& extractor,
                           const std::shared_ptr<snet::Classifier>& textClassifier,
                           const std::shared_ptr<snet::Classifier>& groupingClassifier)
      : extractor_(extractor), textClassifier_(textClassifier), groupingClassifier_(groupingClassifier) {
    // The chunk the first page's rows come from, mapped in now rather than by that page.
    arena_.mapIn(workmem::kChunkBytes);
  }

  // Reads the text network and then the grouping network from the stream; null unless both read.
  static OfflineDLAClassifierImpl* init(std::istream& in);

  // Appends to the root a group (label GT_NON_TEXT) of the strokes that are not text, then the text
  // groups in order of their first strokes. Strokes without points never reach the networks: they
  // go to the non-text group and leave the text groups around them as they are. EC_FAIL, with the
  // result unchanged, when the networks cannot classify the features.
  int analyze(bool) override;

  // Most bytes the work arena keeps mapped between analyses: the networks' rows of a dense page of
  // 2,000 strokes take about 10 MB; pages of up to about 6,000 strokes keep theirs.
  static constexpr std::size_t kKeptWorkBytes = std::size_t(32) << 20;

 private:
  // The networks' rows of the pages analysed (kept by the layers between analyses) and each
  // analysis's feature rows. Declared first: it must outlive the networks that hold its blocks.
  workmem::WorkArena arena_{kKeptWorkBytes};
  std::shared_ptr<FeatureExtractor> extractor_;
  std::shared_ptr<snet::Classifier> textClassifier_;      // target class 0: the stroke is text
  std::shared_ptr<snet::Classifier> groupingClassifier_;  // target class 1: it continues the group
};

}  // namespace Core

#endif  // DOCUMENT_CORE_OFFLINE_DLA_CLASSIFIER_IMPL_H
